// Any bytes as a source file opened in an editor, under both language sets: the decoded
// text encodes back to the very bytes, a text taken as UTF-8 is UTF-8 by the system's own
// converter (and nothing the converter accepts falls back to another code page), and the
// colouring of the text, whole and of the lines a change touches, covers it in order.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editors/Keywords.h"
#include "editors/SourceColouring.h"
#include "editors/TextCodec.h"

using namespace ostra::editors;

namespace {

// UTF-8 by iconv: every sequence converts, none is cut at the end.
bool convertsAsUtf8(std::string_view bytes) {
  iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string input(bytes);
  char* source = input.data();
  std::size_t left = input.size();
  bool ok = true;
  while (left > 0 && ok) {
    char buffer[4096];
    char* target = buffer;
    std::size_t room = sizeof buffer;
    if (::iconv(cd, &source, &left, &target, &room) == static_cast<std::size_t>(-1) && errno != E2BIG) ok = false;
  }
  ::iconv_close(cd);
  return ok;
}

// The runs start at 0, follow each other without a gap, change style at each border and
// end at the text's end.
void checkRuns(std::string_view text, const ColourRules& rules, const KeywordList& keywords) {
  std::size_t at = 0;
  const StyleRun* previous = nullptr;
  for (const StyleRun& run : ColourText(text, rules, keywords)) {
    if (run.start != at || run.length == 0 || (previous && previous->style == run.style)) std::abort();
    at += run.length;
    previous = &run;
  }
  if (at != text.size()) std::abort();
}

struct Kind {
  const ColourRules& rules;
  KeywordList keywords;
};
const Kind kKinds[] = {{kCRules, KeywordList(" if else while #include #define int char ", true)},
                       {kAsmRules, KeywordList(" mov add b bne cseg dseg end ", false)}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool utf8 = convertsAsUtf8(bytes);
  if (IsValidUtf8(bytes) != utf8) std::abort();
  for (bool japanese : {false, true}) {
    const DecodedText decoded = DecodeFileText(bytes, japanese);
    if ((decoded.encoding == TextEncoding::Utf8) != utf8 || !convertsAsUtf8(decoded.text)) std::abort();
    if (EncodeFileText(decoded.text, decoded.encoding) != std::string(bytes)) std::abort();
  }
  const std::string text = DecodeFileText(bytes, false).text;
  for (const Kind& kind : kKinds) {
    checkRuns(text, kind.rules, kind.keywords);
    // The lines around an offset of the text, as a change recolours them.
    const std::size_t middle = text.size() / 2;
    const std::size_t start = LineStartOf(text, middle), end = LineEndOf(text, middle);
    if (start > middle || end < middle || end > text.size()) std::abort();
    checkRuns(std::string_view(text).substr(start, end - start), kind.rules, kind.keywords);
  }
  return 0;
}
