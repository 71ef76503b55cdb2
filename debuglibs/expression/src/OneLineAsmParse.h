// The parser of the one-line assembler: a line becomes its label, its mnemonic and
// its operands, with every expression evaluated (symbols through the store). Which
// operands a mnemonic takes, their ranges and their words are the encoder's business.
#pragma once

#include <string>
#include <vector>

#include "OneLineAsmLex.h"
#include "ambrel/CAsmDbgInfo.h"
#include "isa/J5Isa.h"

namespace onelineasm {

struct AsmLineValue {
  int64_t value = 0;
  int kind = 0;  // 0 a number, 1 a symbol (first search, unit or segment symbol), 2 reserved only
};

enum class Attr : uint8_t { None, Near, Far };
enum class Base : uint8_t { None, ER, BP, FP, EA, EAPlus };

struct Operand {
  enum class Kind : uint8_t { Register, Immediate, RegisterBit, Condition, Memory };
  Kind kind = Kind::Register;
  Reg reg = Reg::R;
  int regNo = 0;       // the register, or the base register of a memory operand
  AsmLineValue value;  // immediate, bit number, condition code, address or displacement
  // Memory operands: what was written around the address.
  Attr attr = Attr::None;
  j5isa::PrefixKind prefix = j5isa::PrefixKind::None;  // a written DSR: or Rd: (register in prefixReg)
  int prefixReg = 0;
  bool segmentForm = false;  // e ":" written before the address or the brackets
  AsmLineValue segment;
  bool negate = false;  // "-" e ":" a16: the displacement is negated
  bool hasAddress = false;
  bool hasBitNumber = false;  // a16 "." expr
  AsmLineValue bitNumber;
  Base base = Base::None;
};

struct Line {
  bool hasLabel = false;
  std::string label;
  std::string mnemonic;  // empty for a line without instruction
  std::vector<Operand> operands;
};

struct Context {
  CAsmDbgInfo* store;
  DWORD codeAddress;
  int radix;
};

class Parser {
 public:
  // The first failure's error number goes to `error`; later ones do not replace it.
  Parser(std::string_view text, const Context& context, int& error)
      : m_lex(text, context.radix, error), m_context(context), m_error(error) {}
  bool line(Line& out);

 private:
  bool instruction(Line& out);
  bool operand(Operand& op);
  bool memory(Operand& op);
  bool afterAddress(Operand& op);
  bool brackets(Operand& op);
  bool expr(AsmLineValue& v, bool* negatedTerm = nullptr);
  bool term(AsmLineValue& v, bool& operatorAllowed);
  bool symbol(const std::string& name, AsmLineValue& v);
  bool unitSymbol(const std::string& unit, const std::string& name, AsmLineValue& v);
  bool segmentSymbol(const std::string& name, AsmLineValue& v);
  bool expect(char c);
  bool fail(int error);

  Lexer m_lex;
  const Context& m_context;
  int& m_error;
};

}  // namespace onelineasm
