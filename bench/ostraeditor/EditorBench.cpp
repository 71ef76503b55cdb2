// A C file of 20,000 lines and a keyword list of 300 words: the time to decode and colour
// the whole text (what opening it asks at most), and to colour one line again (what a
// keystroke asks). Prints "<whole ms> <line us> <lines> <keywords>".
#include <chrono>
#include <cstdio>
#include <string>

#include "editors/Keywords.h"
#include "editors/SourceColouring.h"
#include "editors/TextCodec.h"

using namespace ostra::editors;

int main() {
  std::string words = " ";
  for (int i = 0; i < 300; ++i) words += "kw" + std::to_string(i) + " ";
  words += "if else while return int ";
  const KeywordList keywords(words, true);
  std::string file;
  for (int line = 0; line < 20000; ++line)
    file += "    if (value" + std::to_string(line) + " > 0) return kw" + std::to_string(line % 300) +
            "(value); // line " + std::to_string(line) + "\r\n";
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const DecodedText decoded = DecodeFileText(file, false);
  std::size_t runs = ColourText(decoded.text, kCRules, keywords).size();
  const double wholeMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const int repeats = 1000;
  const std::size_t middle = decoded.text.size() / 2;
  const auto lineStart = Clock::now();
  for (int i = 0; i < repeats; ++i) {
    const std::size_t from = LineStartOf(decoded.text, middle);
    const std::size_t to = LineEndOf(decoded.text, middle);
    runs += ColourText(std::string_view(decoded.text).substr(from, to - from), kCRules, keywords).size();
  }
  const double lineUs = std::chrono::duration<double, std::micro>(Clock::now() - lineStart).count() / repeats;
  std::printf("%.1f %.1f 20000 300 %zu\n", wholeMs, lineUs, runs);
  return 0;
}
