// A fresh assembler run for unit tests: its console is captured, and a text can be fed
// to the lexer as the character source.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "Asm.h"

namespace kasmo::test {

struct CapturedRun {
  Asm a;
  char* buffer = nullptr;
  std::size_t size = 0;

  explicit CapturedRun(int pass = P_Two) {
    std::FILE* out = open_memstream(&buffer, &size);
    a.console = a.errOut = out;
    initSymbols(a);
    a.pass = pass;
    a.sym.typeSeen = true;
  }
  ~CapturedRun() {
    std::fclose(a.console);
    std::free(buffer);
  }

  void feed(const std::string& text) { setTextInput(a, text); }

  std::string output() {
    std::fflush(a.console);
    return std::string(buffer, size);
  }

  // The messages printed so far as "E05 W09 ..." (kind letter and number).
  std::string messages() {
    std::string text = output(), out;
    std::regex pattern("(Error|Warning) ([0-9]{2})");
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
      if (!out.empty()) out += ' ';
      out += (*it)[1].str()[0];
      out += (*it)[2].str();
    }
    return out;
  }
};

}  // namespace kasmo::test
