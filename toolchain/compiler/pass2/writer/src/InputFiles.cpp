#include "InputFiles.h"

#include <cstring>
#include <string_view>

#include "Pass2.h"
#include "platform/CommandLine.h"
#include "platform/OutputCheck.h"
#include "platform/SameFile.h"

namespace yorva {

// CFILE <number> <last line> "path": the first pass doubles each backslash of the path.
void note_source_file(Pass2& p, const char* text) {
  if (std::strncmp(text, "CFILE ", 6) != 0) return;
  const char* open = std::strchr(text, '"');
  const char* close = std::strrchr(text, '"');
  if (!open || close == open) return;
  std::string path;
  for (const char* c = open + 1; c < close; ++c) {
    path.push_back(*c);
    if (*c == '\\' && c + 1 < close && c[1] == '\\') ++c;
  }
  p.writer.source_files.push_back(path);
}

void note_header_source(Pass2& p, const std::string& line) {
  constexpr std::string_view kFileName = ";; File Name       : ";
  if (line.size() > kFileName.size() && line.starts_with(kFileName))
    p.writer.source_files.push_back(line.substr(kFileName.size()));
}

bool names_an_input(const Pass2& p, const std::string& name) {
  const std::vector<std::string>& args = p.options.args;
  for (std::size_t i = p.options.arg_index; i < args.size(); ++i)
    if (!platform::isOptionWord(args[i]) && platform::sameFile(name, args[i])) return true;
  return platform::replacesInput(name, p.options.response_files) ||
         platform::replacesInput(name, p.writer.source_files);
}

}  // namespace yorva
