// The evaluation state of the library, one for the whole process: the current evaluator
// and store, the text being parsed, the mode, and the scratch results of one parse.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lumevo/CJ5AnlyExp.h"

namespace lumevo {

// Evaluation modes; the lexer hands the mode to the parser as its first token.
enum Mode : int {
  MODE_ASM_ADDRESS = 0, MODE_C_ADDRESS = 1, MODE_ASM_NUMBER = 2, MODE_C_NUMBER = 3,
  MODE_ASM_LIST = 4, MODE_C_LIST = 5, MODE_ASM_WATCH = 10, MODE_C_WATCH = 11
};

inline bool isCMode(int mode) { return mode == MODE_C_ADDRESS || mode == MODE_C_NUMBER || mode == MODE_C_LIST || mode == MODE_C_WATCH; }
// Type keywords, typedef names and C number rules first: the address and watch modes.
inline bool isCTypeMode(int mode) { return mode == MODE_C_ADDRESS || mode == MODE_C_WATCH; }

// Kinds of an assembler-syntax value.
enum AsmKind : int {
  ASM_NUMBER = 0, ASM_SYMBOL = 1, ASM_RESERVED = 2, ASM_REGISTER = 3, ASM_ERN_INDIRECT = 4,
  ASM_REGISTER_BIT = 5, ASM_FP_INDIRECT = 6, ASM_BP_INDIRECT = 7, ASM_EA_INDIRECT = 8, ASM_PAIR = 9
};

// The semantic value of every grammar symbol; plain data, as the parser stack copies it.
struct ExpSemantic {
  std::uint64_t value;   // number, or assembler value
  std::int64_t disp;     // displacement or bit number of a register form
  int kind;              // AsmKind
  int symType;           // symbol type of a symbol value
  int reg;               // register id
  int index;             // C operand or cast chain index; -1 = missing
  int pos, len;          // identifier text
};

// One C operand: a constant, a variable, or the result of an operator.
enum OperandClass : int { OPERAND_VALUE = 10, OPERAND_OBJECT = 11, OPERAND_ADDRESS = 13 };
enum : int { STORAGE_COMPUTED = 0, STORAGE_DEREFERENCED = 1, STORAGE_LABEL = 512 };

struct ExpOperand {
  CString name;
  int cls = OPERAND_VALUE;
  std::uint64_t value = 0;
  std::uint64_t address = 0;
  resultVarRecord var;  // its type list is unused: the chain below holds the type
  std::vector<Hierarchy> type;
  std::size_t level = 0;
  std::vector<std::uint16_t> subscripts;  // subscripts and dereferences taken
  std::vector<std::uint16_t> steps;       // pointer-arithmetic steps on an array
  int storage = STORAGE_COMPUTED;
};

// A cast: pointer levels first, then the base type; unit of a tag it names.
struct CastChain {
  std::vector<Hierarchy> elements;
  unitCInfo* unit = nullptr;
  int stars = 0;
  bool valid = true;
};

struct ExpState {
  CJ5AnlyExp* evaluator = nullptr;
  CQuarn* store = nullptr;
  std::string text;
  std::size_t pos = 0;
  int mode = 0;
  bool modeSent = false;
  DWORD codeAddress = 0;
  DWORD error = 0;
  std::uint64_t result = 0;
  std::vector<DWORD> list;
  watchResult watch;
  std::deque<ExpOperand> operands;
  std::vector<CastChain> casts;
  std::vector<resultVarRecord> typedefs;  // records of the typedef names met
};

// The one state of the process.
ExpState& expState();
// Records an error unless the parse already has one (the first failure stands).
inline void expFail(DWORD error) {
  if (!expState().error) expState().error = error;
}
// Clears the scratch state at the start of a parse.
void resetParse(int mode, const CString& text, DWORD codeAddress);
// Runs one parse; true when it succeeded.
bool runParse(int mode, const CString& text, DWORD codeAddress);

}  // namespace lumevo
