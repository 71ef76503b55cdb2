/*
 * Builds run.args from the process's arguments, putting the words of a response file where its
 * "@name" stood. Words are appended as they are read, so their order on the line is kept. Failures
 * end the run through driver_fatal, which throws.
 */
#include "Arguments.h"

#include "Messages.h"
#include "Run.h"
#include "compiler/ByteAutomaton.h"
#include "compiler/LineReader.h"
#include "compiler/ResponseFile.h"
#include "platform/Path.h"

namespace tarn {

namespace {

// Neither hook may return: driver_fatal throws out of the reader, past read_response_words.
class ResponseHooks : public compiler::LineReaderHooks {
 public:
  explicit ResponseHooks(Run& run) : run_(run) {}
  [[noreturn]] void line_too_long() override { driver_fatal(run_, F0022); }
  [[noreturn]] void read_failed() override { driver_fatal(run_, F0043); }

 private:
  Run& run_;
};

compiler::LineReaderConfig responseReaderConfig() {
  compiler::LineReaderConfig c;
  c.block_size = 1023;
  c.trigraphs = false;
  c.splices = false;
  c.final_ctrl_z = true;
  return c;
}

// The driver's response-file units: those of the passes, and "//" starts a comment too.
const compiler::ByteAutomaton& driver_response_units() {
  static const compiler::ByteAutomaton units = compiler::make_response_units(true);
  return units;
}

}  // namespace

void read_response_file(Run& run, const std::string& path) {
  // Recorded before reading, so that names_an_input can protect this file from being replaced by
  // an output.
  run.response_files.push_back(path);
  ResponseHooks hooks(run);
  bool empty = false;
  // Words go straight into run.args, so an "@name" inside a response file is not expanded.
  switch (compiler::read_response_words(
      path, responseReaderConfig(), hooks, [&run](std::string w) { run.args.push_back(std::move(w)); },
      driver_response_units(), &empty)) {
    case compiler::LineReader::OpenResult::Ok: break;
    case compiler::LineReader::OpenResult::CannotMeasure: driver_fatal(run, F0023);
    default: driver_fatal(run, F0034, {path});
  }
  if (empty) driver_fatal(run, F0044);
}

void collect_arguments(Run& run, const std::vector<std::string>& process_args) {
  for (const std::string& arg : process_args) {
    // The first entry, the program's name, is kept even if it starts with '@'.
    if (run.args.empty() || arg.empty() || arg[0] != '@') {
      run.args.push_back(arg);
      continue;
    }
    const std::string name = arg.substr(1);
    std::optional<std::string> path = compiler::find_response_file(name, platform::programFolder());
    if (!path) driver_fatal(run, F0035, {name});
    read_response_file(run, *path);
  }
}

}  // namespace tarn
