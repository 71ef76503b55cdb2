#include "ResponseFile.h"

namespace kasmo {

namespace {

constexpr std::size_t kWordLimit = 1023;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::vector<std::string> responseFileWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  auto endWord = [&] {
    if (inWord) words.push_back(word);
    word.clear();
    inWord = false;
  };
  auto add = [&](char c) {
    inWord = true;
    if (word.size() < kWordLimit) word += c;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') continue;
    bool doubleSlash = c == '/' && i + 1 < text.size() && text[i + 1] == '/';
    if (c == '#' || c == ';' || doubleSlash) {
      while (i < text.size() && text[i] != '\n') ++i;
      endWord();
      continue;
    }
    if (c == '/') {
      add(c);
      // Blanks and line ends right after the slash belong to its word.
      while (i + 1 < text.size() && (isSeparator(text[i + 1]) || text[i + 1] == '\r')) ++i;
      continue;
    }
    if (isSeparator(c)) {
      endWord();
      continue;
    }
    add(c);
  }
  endWord();
  return words;
}

}  // namespace kasmo
