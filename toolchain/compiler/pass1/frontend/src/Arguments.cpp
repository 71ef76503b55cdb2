#include "Arguments.h"

#include "Diag.h"
#include "Pass1.h"
#include "compiler/LineReader.h"
#include "compiler/ResponseFile.h"
#include "platform/Path.h"

namespace yelta {

namespace {

constexpr const char* kMarker = "/tarn";

// A response file is read like a source, but nothing of it is listed or counted.
class ResponseHooks : public compiler::LineReaderHooks {
 public:
  explicit ResponseHooks(Pass1& p) : p_(p) {}
  [[noreturn]] void line_too_long() override { report_fatal(p_, F1003); }
  [[noreturn]] void read_failed() override { report_fatal(p_, F1007); }

 private:
  Pass1& p_;
};

void takeArgument(Pass1& p, std::string word) {
  if (word == kMarker) p.options.marker_seen = true;
  else p.options.args.push_back(std::move(word));
}

}  // namespace

void read_response_file(Pass1& p, const std::string& path) {
  ResponseHooks hooks(p);
  p.reader.response_name = path;
  p.input_files.push_back(path);
  switch (compiler::read_response_words(path, source_reader_config(), hooks,
                                        [&p](std::string w) { takeArgument(p, std::move(w)); })) {
    case compiler::LineReader::OpenResult::Ok: break;
    case compiler::LineReader::OpenResult::CannotMeasure: option_fatal(p, F0023);
    default: option_fatal(p, F0034, {path});
  }
  p.reader.response_name.clear();
}

void build_argument_list(Pass1& p, const std::vector<std::string>& process_args) {
  OptionState& o = p.options;
  o.args.assign(1, process_args.empty() ? std::string() : process_args[0]);
  o.by_driver = o.args[0] == "TARN";
  for (std::size_t i = 1; i < process_args.size(); ++i) {
    const std::string& arg = process_args[i];
    if (!arg.empty() && arg[0] == '@') {
      std::string name = arg.substr(1);
      std::optional<std::string> path = compiler::find_response_file(name, platform::programFolder());
      if (!path) option_fatal(p, F0035, {name});
      read_response_file(p, *path);
    } else {
      takeArgument(p, arg);
    }
  }
  // Alone, the program shows its usage whoever started it.
  if (process_args.size() <= 1) return;
  if (!o.by_driver && !o.marker_seen) option_fatal(p, F0054);
}

}  // namespace yelta
