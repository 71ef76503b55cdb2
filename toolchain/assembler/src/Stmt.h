// The statement loop of each pass: it counts lines, splits each statement into label,
// directive or instruction, dispatches it, applies conditional assembly, keeps a CODE
// location even and closes each line in pass 2. It also holds the operand parser that
// the instruction handlers use to classify their operands.
#pragma once

#include <array>
#include <string>
#include <cstdint>
#include <vector>

#include "Expr.h"
#include "Value.h"

namespace kasmo {

struct Asm;
struct KeywordEntry;
struct SymbolRecord;

enum LabelState : int { LS_None = 1, LS_Name = 2, LS_Label = 4 };

// Operand forms.
enum OperandForm : int {
  OF_Invalid = -1,
  OF_NoOperand = 0,
  OF_Rn,
  OF_ERn,
  OF_XRn,
  OF_QRn,
  OF_CRn,
  OF_CERn,
  OF_CXRn,
  OF_CQRn,
  OF_EA,
  OF_SP,
  OF_LR,
  OF_PC,
  OF_PSW,
  OF_EPSW,
  OF_ECSR,
  OF_ELR,
  OF_String,
  OF_Expr,
  OF_ImmExpr,     // #expr
  OF_RnDotExpr,   // Rn.expr
  OF_IndEA,       // [EA]
  OF_IndEAPlus,   // [EA+]
  OF_IndEAMinus,  // [EA-]
  OF_IndERn,      // [ERn]
  OF_DispERn,     // expr[ERn]
  OF_DispFP,      // expr[FP]
  OF_DispBP,      // expr[BP]
};

enum PrefixKind : int { PK_None = 0, PK_Near, PK_Far, PK_Dsr, PK_Reg, PK_Expr };

struct OperandSlot {
  int form = OF_Invalid;
  int reg = 0;
  int prefix = PK_None;
  int prefixReg = 0;
  ExprValue value;
  int unresolved = UR_None;
  std::uint32_t shift = 0;  // shift count of a ">>" on a relocatable value
  ExprValue prefixValue;
};

constexpr int kMaxOperands = 4;
constexpr int kConditionalLevels = 16;

struct ConditionalLevel {
  bool active = true;
  bool elseSeen = false;
};

struct StmtState {
  std::uint32_t lineNo = 0;       // counted over all files
  std::uint32_t macroStmtNo = 0;  // statements read from macro text since the last file line
  bool fromMacro = false;
  std::uint32_t seenFlags = 0;
  int labelState = LS_None;
  SymbolRecord* pendingLabel = nullptr;
  const KeywordEntry* currentDirective = nullptr;
  const KeywordEntry* currentInstruction = nullptr;
  std::uint32_t bytesPlaced = 0;
  std::uint32_t dataBytes = 0;
  std::uint32_t linedBytes = 0;   // bytes of the statement already given a line record
  bool locationDependent = false;
  bool ended = false;             // END met
  bool endedWithEof = false;      // the last line ended with the end of its file
  std::array<OperandSlot, kMaxOperands> operands{};
  bool operandEndedWithComma = false;
  std::uint32_t access = 0;     // data access of the current instruction's memory operand
  bool displacementNumberOnly = false;  // LEA: displacements and addresses are numbers
  std::string objectText;       // the bytes as the listing shows them
  std::vector<ConditionalLevel> conditionals = std::vector<ConditionalLevel>(1);
  SymbolRecord* lastPredefined = nullptr;  // the last name looked up, when predefined
};

void statementLoop(Asm& a);
bool parseOperands(Asm& a, int n);
bool parseOperandsNoPrefix(Asm& a, int n);
int parseOperand(Asm& a, int i);

void setLocationDependent(Asm& a, bool on);
bool isLocationDependent(const Asm& a);
bool conditionActive(const Asm& a);
// Counts one line read from a file (fatal error 7 beyond 9999999 lines).
void countFileLine(Asm& a);

}  // namespace kasmo
