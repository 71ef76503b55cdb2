// The reductions that take an instruction line's operation, and the actions that the
// instruction lines hand their jumps and calls to. The operation codes are kept for the
// operands that follow, since the scanner gives hexadecimal constants the class of the
// line's operation.
#include "StatementActions.h"

#include "Diag.h"
#include "Operations.h"
#include "Options.h"
#include "Parser.h"
#include "Pass2.h"
#include "Labels.h"
#include "ReaderGrammar.h"

namespace yorva {

void TakeStatementCodes(Pass2& p) {
  ReaderState& r = p.reader;
  r.last_operation = r.operation;
  r.operation = production_value(p, 1).sub_code;
  if (r.pointer_difference && r.difference_lines++ >= 1) r.pointer_difference = 0;
  note_line_start(p);
  p.trees.reading_operands = true;
  p.trees.count = 0;
  p.trees.line_errors = p.diag.errors;
}

void SetNoType(Pass2& p) {
  p.reader.last_operation = p.reader.operation;
  p.reader.operation = kRetvalOperation;
  note_line_start(p);
  p.trees.reading_operands = true;
  p.trees.count = 0;
  p.trees.line_errors = p.diag.errors;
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

// A far access prefix ("f.") makes the operand that follows a far access; on an
// initialising move's destination, a far store. "fp." names a far pointer.
void TakeSectionCode(Pass2& p) {
  const std::uint16_t code = production_value(p, 1).sub_code;
  if (code == kFarPointerPrefix && p.trees.reading_operands) p.trees.pending_far_pointer = true;
  if (code != kFarAccessPrefix) return;
  if (p.writer.in_init_block) p.writer.init_far = true;
  else if (p.trees.reading_operands) p.trees.pending_far = true;
}

// Codes 210-220 in order: jmp (11, always), then the conditions of jmpl .. jmpne.
void ConditionalJump(Pass2& p) {
  static constexpr std::uint8_t kConditions[11] = {11, 1, 2, 5, 6, 3, 4, 7, 8, 9, 10};
  const TreeOperandEntry& target = operand_entry(p, p.trees.count);
  if (!target.name) {
    report_error_at_token(p, E6015);
    return;
  }
  use_label_entry(p, target.name);
  append_jump(p, enter_label(p, target.name), kConditions[p.reader.operation - 210]);
}

// "call _f" or, for a function with a result, "call _f, @R1, #02h": the result's place and
// size. A constant callee ("call np.#00h", a cast number) is called at that address.
void CallStatement(Pass2& p) {
  const TreeOperandEntry& callee = operand_entry(p, 1);
  if (!callee.node) return report_error_at_token(p, E6015);
  if (p.trees.count < 3) return append_call(p, callee.node);
  TreeOperandEntry& result = operand_entry(p, 2);
  const TreeOperandEntry& size = operand_entry(p, 3);
  if (!size.is_constant) return report_error_at_token(p, E6013);
  if (result.is_constant) return report_error_at_token(p, E5021);
  // A result goes to a register or a variable, never through memory.
  const bool named = result.is_register || (result.node && result.node->kind == NK_Name);
  if (!named || !size.node->value->constant) return report_error_at_token(p, E6015);
  append_call(p, callee.node, &result, static_cast<std::uint16_t>(size.node->value->constant));
}
// The first of the head line's two on/off fields asks for the stack check.
void StackProbeFlag(Pass2& p) {
  FunctionFacts& f = p.writer.function;
  if (f.on_off_fields++ == 0) f.stack_probe = production_value(p, 1).sub_code == 1;
}

}  // namespace yorva
