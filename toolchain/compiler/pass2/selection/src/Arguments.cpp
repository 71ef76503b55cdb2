#include "Arguments.h"

#include "Diag.h"
#include "LineInput.h"
#include "Pass2.h"
#include "compiler/LineReader.h"
#include "compiler/ResponseFile.h"
#include "platform/Path.h"

namespace yorva {

namespace {

constexpr const char* kMarker = "/TARN";
constexpr const char* kCallerRefusal = "YORVA can be excuted only through TARN";

void takeArgument(Pass2& p, std::string word) {
  if (platform::equalsNoCase(word, kMarker)) p.options.marker_mode = true;
  else p.options.args.push_back(std::move(word));
}

void readResponseFile(Pass2& p, const std::string& name) {
  bool tooLong = false;
  std::optional<std::string> path = compiler::find_response_file(name, platform::programFolder(), &tooLong);
  if (!path && tooLong) report_fatal(p, F0032);
  if (!path) option_fatal(p, F0021, {name});
  p.options.response_files.push_back(*path);
  PassLineHooks hooks(p);
  const compiler::LineReaderConfig config{2047, false, false, false};
  if (compiler::read_response_words(*path, config, hooks, [&p](std::string w) { takeArgument(p, std::move(w)); }) !=
      compiler::LineReader::OpenResult::Ok)
    option_fatal(p, F0022, {*path});
}

}  // namespace

void expand_arguments(Pass2& p, const std::vector<std::string>& process_args) {
  OptionState& o = p.options;
  o.args.assign(1, process_args.empty() ? std::string() : process_args[0]);
  for (std::size_t i = 1; i < process_args.size(); ++i) {
    const std::string& arg = process_args[i];
    if (!arg.empty() && arg[0] == '@') readResponseFile(p, arg.substr(1));
    else takeArgument(p, arg);
  }
  // Alone, the program shows its usage whoever started it.
  if (process_args.size() <= 1) return;
  if (!program_is_tarn(p) && !o.marker_mode) command_line_stop(p, 0, kCallerRefusal);
}

bool program_is_tarn(const Pass2& p) { return platform::equalsNoCase(p.options.args[0], "TARN"); }

bool program_is_exactly_tarn(const Pass2& p) { return p.options.args[0] == "TARN"; }

bool program_begins_with_tarn(const Pass2& p) {
  return platform::equalsNoCase(std::string_view(p.options.args[0]).substr(0, 4), "TARN");
}

}  // namespace yorva
