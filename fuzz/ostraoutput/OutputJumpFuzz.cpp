// Any text as the output window's lines: a line that jumps names the text before its
// first "(" and the number its parentheses hold, and the name resolves in the project
// folder to an existing file or to nothing. A selection over several lines is tested as
// one text, as the window does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "../FuzzWorkFolder.h"
#include "frame/OutputBar.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"

namespace {

void checkLine(const std::string& line, const std::string& projectFolder) {
  const std::optional<JumpTarget> target = ParseJumpLine(line);
  if (!target) return;
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')', open);
  if (target->file.empty() || target->file != line.substr(0, open) || close == std::string::npos) std::abort();
  if (target->line < 0 || std::stoul(line.substr(open + 1, close - open - 1)) != static_cast<unsigned long>(target->line))
    std::abort();
  const std::optional<std::string> path = ostra::ResolveProjectPath(target->file, projectFolder, true);
  if (path && (path->empty() || (*path)[0] != '/' || !platform::pathExists(*path))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    fuzzwork::enterWorkFolder("fuzz_output_jump.");
    std::filesystem::create_directories("project/sub");
    for (const char* name : {"project/main.c", "project/sub/Util.C", "project/delay.asm"}) std::ofstream{name};
    return std::filesystem::current_path().string() + "/project/";
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    checkLine(text.substr(at, end - at), folder);
    at = end + 1;
  }
  checkLine(text, folder);
  return 0;
}
