// Any bytes as "keyword.def": each section reads as the lines between its name line and
// the first empty line, joined; every word of a section that stands between blanks is a
// keyword, in its case or, case ignored, in any; and the file coloured as C and as
// assembly with its own keywords covers it in order.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "../FuzzWorkFolder.h"
#include "editors/Keywords.h"
#include "editors/SourceColouring.h"

using namespace ostra::editors;

namespace {

// Each word of the text between two blanks is found, and in capitals too when case is
// ignored.
void checkWords(const std::string& text, const KeywordList& list, bool matchCase) {
  for (std::size_t at = text.find(' '), end; at != std::string::npos; at = end) {
    end = text.find(' ', at + 1);
    if (end == std::string::npos) break;
    std::string word = text.substr(at + 1, end - at - 1);
    if (word.empty()) continue;
    if (!list.Contains(word)) std::abort();
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!matchCase && !list.Contains(word)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzwork::enterWorkFolder("fuzz_keyword_def.");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream("keyword.def", std::ios::binary | std::ios::trunc) << bytes;
  const struct {
    const char* section;
    const ColourRules& rules;
    bool matchCase;
  } kinds[] = {{kCKeywordSection, kCRules, true}, {kAsmKeywordSection, kAsmRules, false}};
  for (const auto& kind : kinds) {
    const std::optional<std::string> text = ReadKeywordSection("keyword.def", kind.section);
    if (!text || text->size() > bytes.size() || text->find('\n') != std::string::npos) std::abort();
    const KeywordList list(*text, kind.matchCase);
    checkWords(*text, list, kind.matchCase);
    std::size_t at = 0;
    for (const StyleRun& run : ColourText(bytes, kind.rules, list)) {
      if (run.start != at || run.length == 0) std::abort();
      at += run.length;
    }
    if (at != bytes.size()) std::abort();
  }
  return 0;
}
