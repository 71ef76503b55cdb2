/*
 * Looks up the driver and both pass programs, reads the version record in each and compares the
 * product versions. The report prints file versions, while the check uses only the high part of
 * the product version. Both go through the same lookup.
 */
#include "Versions.h"

#include <cstdio>
#include <optional>

#include "Messages.h"
#include "Passes.h"
#include "Run.h"
#include "compiler/VersionRecord.h"
#include "platform/Path.h"

namespace tarn {

namespace {

struct ProgramFile {
  const char* label;      // as the report prints it
  const char* pass_name;  // null for the driver itself
};

// check_versions uses the positions: 0 is the driver, 1 the first pass, 2 the second.
const ProgramFile kPrograms[] = {
    {"\tTARN.EXE  : ", nullptr}, {"\tYELTA.EXE : ", kFirstPass}, {"\tYORVA.EXE : ", kSecondPass}};

std::optional<compiler::ProgramVersion> versionOf(const ProgramFile& program) {
  std::optional<std::string> path =
      program.pass_name ? find_pass_program(program.pass_name) : std::optional<std::string>(platform::programPath());
  if (!path) return std::nullopt;
  return compiler::read_version_record(*path);
}

std::uint32_t productHigh(const std::optional<compiler::ProgramVersion>& v) {
  return v ? compiler::version_high(v->product) : 0;
}

}  // namespace

void check_versions(Run& run) {
  const std::uint32_t driver = productHigh(versionOf(kPrograms[0]));
  if (productHigh(versionOf(kPrograms[1])) != driver) driver_fatal(run, F0046, {"YELTA.EXE"});
  if (productHigh(versionOf(kPrograms[2])) != driver) driver_fatal(run, F0046, {"YORVA.EXE"});
}

void report_versions(Run& run) {
  // A program without a readable record gets no line. File version 3, 5, 0 prints as "3.05.0".
  for (const ProgramFile& program : kPrograms)
    if (std::optional<compiler::ProgramVersion> v = versionOf(program))
      std::fprintf(run.console, "%s%d.%02d.%d\n", program.label, v->file[0], v->file[1], v->file[2]);
  // Runs after the printing, so a mismatch still leaves the lines on the console.
  check_versions(run);
  throw DriverStop{0};
}

}  // namespace tarn
