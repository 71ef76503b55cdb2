// The driver of Pelx. Phases stop at their first error, except that every input file is
// read; an error anywhere means no image is written. Each output file is complete in a
// temporary file before it takes its name.
#include "Driver.h"

#include <ctime>
#include <memory>
#include <optional>

#include "Command.h"
#include "Log.h"
#include "Merge.h"
#include "Messages.h"
#include "Output.h"
#include "Settings.h"
#include "Tmi.h"
#include "objtools/WholeFile.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace pelx {
namespace {

constexpr int kStatusError = 3;

struct Run {
  std::FILE* out;
  Settings settings;
  RunResult result;

  void error(Msg m) {
    std::fprintf(out, "Error %s\n", messageText(m).c_str());
    result.lastError = m;
  }
};

void printUsage(std::FILE* out) {
  std::fputs("Usage  : PELX @response_file\n"
             "         PELX inputfiles <CR>\n"
             "         (You can specify options anywhere.)\n"
             "\n"
             "Options:\n"
             "  /OH                       Extended Intel Hex format output.\n"
             "  /OS                       Motorola S-format output.\n"
             "  /Ttarget                  Specifies Target name.\n"
             "  /R(start, end)            Specifies conversion range.\n"
             "  /PpassName                Specifies the directory containing TMI file.\n"
             "  /FoutputName              Specifies output file name.\n"
             "  /AL(start, end, address)  Specifies allocation of data.\n"
             "\n",
             out);
}

// The target's ranges from its .tmi file, found without regard to case.
bool readTargetRanges(Run& run, const std::string& dcl) {
  Settings& s = run.settings;
  std::string name = tmiFolder(s.passGiven, s.pass, dcl) + s.target + ".tmi";
  if (name.size() + 4 >= 256) {
    run.error(Msg::PassTooLong);
    return false;
  }
  std::optional<std::string> found = platform::findFileCaseBlind(name);
  std::optional<std::vector<std::uint8_t>> bytes = found ? objtools::readWholeFile(*found) : std::nullopt;
  if (!bytes) {
    run.error(Msg::TmiNotFound);
    return false;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  Msg m = readTmi(text, s.ranges);
  if (m != Msg::None) run.error(m);
  return m == Msg::None;
}

// Every input, each to its own first fault; false when any had one.
bool mergeInputs(Run& run, Image& image) {
  bool ok = true;
  for (InputFile& f : run.settings.inputs) {
    std::optional<std::vector<std::uint8_t>> bytes = objtools::readWholeFile(f.name);
    if (!bytes) {
      run.error(Msg::OpenInput);
      ok = false;
      continue;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (Msg m = mergeInput(text, f, run.settings.ranges, image); m != Msg::None) {
      run.error(m);
      ok = false;
    }
  }
  return ok;
}

bool writeFile(const std::string& name, const std::string& text) {
  platform::ReplacingFile file;
  if (!file.open(platform::nativePath(name))) return false;
  return std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size() && file.commit();
}

bool writeImage(Run& run, const Image& image) {
  Settings& s = run.settings;
  OutputText out;
  if (Msg m = formatOutput(s, image, out); m != Msg::None) {
    run.error(m);
    return false;
  }
  const char* ext = s.sRecords ? ".S" : ".HEX";
  run.result.imageName = s.outFolder + s.outBase + "RA" + ext;
  run.result.copyName = s.outFolder + s.outBase + "RB" + ext;
  if (!writeFile(run.result.imageName, out.text) || !writeFile(run.result.copyName, out.text)) {
    run.error(s.sRecords ? Msg::WriteS : Msg::WriteIntel);
    return false;
  }
  run.result.checksum = out.checksum;
  return true;
}

// The phases after the command; false at the first failed one.
bool convert(Run& run, const std::string& dcl) {
  if (dcl.size() > 255) {
    run.error(Msg::EnvTooLong);
    return false;
  }
  if (run.settings.targetGiven && !readTargetRanges(run, dcl)) return false;
  auto image = std::make_unique<Image>();
  if (!mergeInputs(run, *image)) return false;
  if (!run.settings.keepEnd) extendSegmentZero(run.settings.ranges);
  return writeImage(run, *image);
}

void printResult(Run& run) {
  std::fputs("*** The Result of PELX ***\n", run.out);
  std::fputs("Status            : OK\n", run.out);
  std::fprintf(run.out, "Total Checksum    : %010lX\n", static_cast<unsigned long>(run.result.checksum));
  std::fprintf(run.out, "Target Name       : %s\n", run.settings.targetGiven ? run.settings.target.c_str() : "-");
}

}  // namespace

int runPelx(const std::vector<std::string>& args, const char* dcl, std::FILE* out) {
  std::fprintf(out, "%s, Ver.%d.%02d\n%s\n\n", "PELX HEX Converter", 1, 20, "Copyright (C) Vorne");
  if (args.empty()) {
    printUsage(out);
    return kStatusError;
  }
  Run run{out, {}, {}};
  if (Msg m = readCommand(args, run.settings); m != Msg::None) {
    run.error(m);
    return kStatusError;
  }
  run.result.ok = convert(run, dcl ? dcl : "");
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string logName = run.settings.outFolder + run.settings.outBase + "RA.log";
  if (!writeFile(logName, formatLog(run.settings, run.result, local))) {
    run.error(Msg::WriteLog);
    return kStatusError;
  }
  if (!run.result.ok) return kStatusError;
  printResult(run);
  return 0;
}

}  // namespace pelx
