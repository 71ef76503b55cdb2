// Token kinds and operator codes of the assembler's lexer, and the keyword entry that
// binds a name to its token kind, value and handler.
#pragma once

#include <cstdint>

namespace kasmo {

struct Asm;
struct KeywordEntry;

enum TokenKind : int {
  TK_Equal = 0,  // "=" alone, or "\"
  TK_DevKey2 = 2,
  TK_DevKey3 = 3,
  TK_DevKey4 = 4,
  TK_Operator = 5,
  TK_Constant = 6,
  TK_Symbol = 7,
  TK_Predefined = 8,  // only between the look-up and the lexer, which makes it a constant
  TK_Location = 9,
  TK_ForeignMnemonic = 10,
  TK_Mnemonic = 11,
  TK_CoprocCR = 12,  // coprocessor registers while the device has no coprocessor
  TK_CoprocCER = 13,
  TK_CoprocCXR = 14,
  TK_CoprocCQR = 15,
  TK_Directive = 16,
  TK_Eol = 17,
  TK_Comma = 18,
  TK_Colon = 19,
  TK_RBracket = 20,
  TK_EA = 22,
  TK_R = 23,
  TK_ER = 24,
  TK_XR = 25,
  TK_QR = 26,
  TK_CR = 27,
  TK_CER = 28,
  TK_CXR = 29,
  TK_CQR = 30,
  TK_FP = 31,
  TK_BP = 32,
  TK_SP = 33,
  TK_LBracket = 34,
  TK_Hash = 35,
  TK_LR = 36,
  TK_PC = 37,  // PC and DUP
  TK_PSW = 38,
  TK_EPSW = 39,
  TK_String = 40,
  TK_ECSR = 42,
  TK_ELR = 43,
  TK_Unit = 46,
  TK_Byte = 47,
  TK_Word = 48,
  TK_Nvram = 49,
  TK_Dynamic = 50,
  TK_At = 51,
  TK_Ovl = 52,
  TK_Model = 53,  // SMALL, LARGE
  TK_Distance = 54,  // FAR, NEAR
  TK_Any = 55,
};

enum OperatorCode : std::uint32_t {
  OP_LParen = 0,
  OP_RParen = 1,
  OP_Dot = 2,
  OP_SegColon = 3,  // "::"
  OP_Not = 4,
  OP_Complement = 5,
  OP_Word2 = 6,
  OP_Word1 = 7,
  OP_Byte4 = 8,
  OP_Byte3 = 9,
  OP_Byte2 = 10,
  OP_Byte1 = 11,
  OP_Seg = 12,
  OP_Offset = 13,
  OP_Bpos = 14,
  OP_Size = 15,
  OP_Mul = 16,
  OP_Div = 17,
  OP_Mod = 18,
  OP_Add = 19,
  OP_Sub = 20,
  OP_Shl = 21,
  OP_Shr = 22,
  OP_Lt = 23,
  OP_Le = 24,
  OP_Gt = 25,
  OP_Ge = 26,
  OP_Eq = 27,
  OP_Ne = 28,
  OP_And = 29,
  OP_Xor = 30,
  OP_Or = 31,
  OP_LogAnd = 32,
  OP_LogOr = 33,
  OP_OvlSeg = 34,
  OP_OvlAddress = 35,
  OP_OvlOffset = 36,
};

// Statement flags of a directive entry.
constexpr std::uint8_t DF_NoLabel = 0x01;
constexpr std::uint8_t DF_AfterName = 0x02;
constexpr std::uint8_t DF_AfterLabel = 0x04;
constexpr std::uint8_t DF_BeforeType = 0x10;
constexpr std::uint8_t DF_DefinesName = 0x20;
constexpr std::uint8_t DF_Initialization = 0x40;
constexpr std::uint8_t DF_Places = 0x80;

// Directive codes that the statement loop and the writers test.
constexpr std::uint32_t DC_Align = 0;
constexpr std::uint32_t DC_Db = 0x1E;
constexpr std::uint32_t DC_Dw = 0x26;
constexpr std::uint32_t DC_End = 0x2B;
constexpr std::uint32_t DC_Conditional = 0x41;

using KeywordHandler = void (*)(Asm&, const KeywordEntry&);

struct KeywordEntry {
  const char* name;
  int kind;
  std::uint32_t value;
  KeywordHandler handler;  // directives and instructions
  std::uint16_t arg;       // the handler's argument; for instructions the base code word
  std::uint8_t flags;      // statement flags, or an instruction's operand access byte
};

}  // namespace kasmo
