// Arbitrary bytes as the launcher's template, filled with folders that hold quotes and
// placeholders. Each placeholder is filled exactly once: the text outside the placeholders
// stays as it was, and no inserted text is filled again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const toolprompt::ToolPaths paths{"'", "%1", "a b", ""};
  const std::string filled = toolprompt::fill_template(text, paths);
  std::size_t expected = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '4') {
      expected += toolprompt::shell_quoted(paths[static_cast<std::size_t>(text[i + 1] - '1')]).size();
      ++i;
    } else {
      ++expected;
    }
  }
  if (filled.size() != expected) std::abort();
  return 0;
}
