// The lexer of the one-line assembler: numbers in the assembler's radix rules, names,
// and the keywords (mnemonics, condition words, register and attribute words), which
// can never stand for a symbol.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace onelineasm {

enum class Tok : uint8_t { End, Number, Name, Dollar, Mnemonic, Cond, Register, Near, Far, Scope, Punct, Bad };

enum class Reg : uint8_t { R, ER, XR, QR, CR, CER, CXR, CQR, EA, SP, FP, BP, DSR, ELR, EPSW, PSW, ECSR, LR, PC };

struct Token {
  Tok kind = Tok::End;
  std::string text;   // a name as written; a keyword upper-case
  int32_t value = 0;  // a number, a register number or a condition code
  Reg reg = Reg::R;
  char punct = 0;

  bool is(char c) const { return kind == Tok::Punct && punct == c; }
};

class Lexer {
 public:
  // Lexical errors go to `error` unless an error is already recorded there.
  Lexer(std::string_view line, int radix, int& error) : m_line(line), m_radix(radix), m_error(error) {}
  const Token& peek();
  Token next();

 private:
  Token scan();
  Token number();
  Token word();
  char charAt(size_t i) const { return i < m_line.size() ? m_line[i] : '\0'; }

  std::string_view m_line;
  size_t m_pos = 0;
  int m_radix;
  int& m_error;
  bool m_peeked = false;
  Token m_next;
};

}  // namespace onelineasm
