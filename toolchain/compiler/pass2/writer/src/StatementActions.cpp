// The reductions that take an instruction line's operation and the marks of its operands.
// The operand trees they feed are not built yet; the operation codes are kept, since the
// scanner gives hexadecimal constants the class of the line's operation.
#include "StatementActions.h"

#include "Diag.h"
#include "Operations.h"
#include "Options.h"
#include "Parser.h"
#include "Pass2.h"
#include "ReaderGrammar.h"

namespace yorva {

void TakeStatementCodes(Pass2& p) {
  ReaderState& r = p.reader;
  r.last_operation = r.operation;
  r.operation = production_value(p, 1).sub_code;
  r.pointer_difference = 0;
}

void SetNoType(Pass2& p) {
  p.reader.last_operation = p.reader.operation;
  p.reader.operation = kRetvalOperation;
}

// "stack" as the second operand turns a move into its stack form.
void MapTypeKeyword(Pass2& p) {
  std::uint16_t& op = p.reader.operation;
  if (op == 129) op = 232;
  else if (op >= 158 && op <= 164) op = static_cast<std::uint16_t>(kStackMoveFirst + (op - 158));
  else report_error(p, E6014);
}

void OptionSwitch(Pass2& p) {
  if (p.reader.opt_switch == 1 && !option_given(p, O_Od)) option_set(p, O_Og);
  if (p.reader.opt_switch == 2 && !option_given(p, O_Om)) option_clear(p, O_Og);
}

void SetOperandQualifier(Pass2&) {}
void TakeSectionCode(Pass2&) {}
void StackProbeFlag(Pass2&) {}
void immediate_operand(Pass2&) {}
void name_operand(Pass2&) {}
void bracket_operand(Pass2&) {}
void member_operand(Pass2&) {}
void operand_name(Pass2&) {}
void ConditionalJump(Pass2&) {}
void CallStatement(Pass2&) {}

}  // namespace yorva
