// The reductions of instruction lines with one to four operands. The operands stand on the
// line's operand stack in their order on the line: the sources first, the destination
// last. Each action checks that the mnemonic takes that many operands, builds the line's
// tree, stores it into the destination and appends the statement; jumps and calls go to
// their statement actions. A faulty line is reported and dropped.
#include <cstring>
#include <string>

#include "ConstantFolding.h"
#include "Diag.h"
#include "Operations.h"
#include "Options.h"
#include "InitMoves.h"
#include "Pass2.h"
#include "ReaderGrammar.h"
#include "StatementActions.h"

namespace yorva {

namespace {

constexpr std::uint16_t kAddp = 7, kSubp = 14;

enum Group { G_None, G_Arithmetic, G_Relational, G_Smov, G_Compare, G_Unary, G_Move, G_Conversion, G_Jump, G_Call,
             G_StackMove, G_StackBlockMove, G_Retval };

Group groupOf(std::uint16_t code) {
  if (code >= 1 && code <= 74) return G_Arithmetic;
  if (code >= 75 && code <= 128) return G_Relational;
  if (code == 129) return G_Smov;
  if (code >= 130 && code <= 140) return G_Compare;
  if (code >= 141 && code <= 157) return G_Unary;
  if (code >= 158 && code <= 164) return G_Move;
  if (code >= 165 && code <= 209) return G_Conversion;
  if (code >= 210 && code <= 220) return G_Jump;
  if (code >= 221 && code <= 224) return G_Call;
  if (code >= 225 && code <= 231) return G_StackMove;
  if (code == 232) return G_StackBlockMove;
  if (code == kRetvalOperation) return G_Retval;
  return G_None;
}

// Bit 0: one operand, bit 1: two, bit 2: three.
unsigned operandCounts(std::uint16_t code) {
  switch (groupOf(code)) {
    case G_Arithmetic: case G_Relational: case G_Smov: case G_StackBlockMove: return 4;
    case G_Compare: case G_Unary: case G_Move: case G_Conversion: return 2;
    case G_Jump: case G_StackMove: case G_Retval: return 1;
    case G_Call: return 5;
    default: return 0;
  }
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::uint8_t treeOperator(std::uint16_t code) {
  std::string_view m = mnemonic_name(code);
  // A longer prefix stands before a shorter one it begins with ("neg" before "ne").
  static constexpr std::pair<const char*, TreeOperator> kPrefixes[] = {
      {"add", TO_Add},        {"sub", TO_Subtract},     {"umul", TO_Multiply},   {"mul", TO_Multiply},
      {"udiv", TO_Divide},    {"div", TO_Divide},       {"umod", TO_Remainder},  {"mod", TO_Remainder},
      {"lshift", TO_ShiftLeft}, {"arshift", TO_ShiftRight}, {"lrshift", TO_ShiftRight}, {"band", TO_And},
      {"land", TO_LogicalAnd}, {"bor", TO_Or},          {"lor", TO_LogicalOr},   {"xor", TO_Xor},
      {"lt", TO_Less},        {"le", TO_LessEqual},     {"gt", TO_Greater},      {"ge", TO_GreaterEqual},
      {"ee", TO_Equal},       {"neg", TO_Negate},       {"ne", TO_NotEqual},     {"bnot", TO_Complement},
      {"lnot", TO_LogicalNot}, {"cmp", TO_Compare},     {"ucmp", TO_Compare},
  };
  if (groupOf(code) == G_Conversion) return TO_Convert;
  for (auto [prefix, op] : kPrefixes)
    if (startsWith(m, prefix)) return op;
  return TO_Leaf;
}

// A conversion's result, from the letters after its source: "w" word, "l" long, "f" float,
// "d" double, "b" byte, "bool" bit, "p" far pointer.
void conversionResult(std::uint16_t code, std::uint32_t& cls, std::uint16_t& width) {
  std::string_view m = mnemonic_name(code);
  m.remove_prefix(m[0] == 's' ? 2 : 1);
  m.remove_prefix(startsWith(m, "bool") ? 4 : 1);
  if (startsWith(m, "bool")) cls = OC_Bit, width = 1;
  else if (m == "w") cls = OC_SignedWord, width = 2;
  else if (m == "l") cls = OC_SignedLong, width = 4;
  else if (m == "f") cls = OC_Float, width = 4;
  else if (m == "d") cls = OC_Double, width = 8;
  else if (m == "b") cls = OC_SignedByte, width = 1;
  else if (m == "p") cls = OC_SignedLong, width = 3;
}

std::string mnemonicText(std::uint16_t code) {
  if (code == kRetvalOperation) return "retval";
  if (code >= kStackMoveFirst && code < kStackMoveFirst + 7) return std::string(mnemonic_name(158 + code - kStackMoveFirst));
  if (code == 232) return "smov";
  return std::string(mnemonic_name(code));
}

// A line in which the scanner already found a fault is dropped without a second message.
bool lineIsFaulty(const Pass2& p) { return p.diag.errors != p.trees.line_errors; }

void endLine(Pass2& p, std::uint32_t n) {
  drop_operands(p, n);
  p.trees.reading_operands = false;
}

// A source operand's tree; a register read takes the register's tree, E6015 when none.
OperandTreeNode* sourceTree(Pass2& p, TreeOperandEntry& e) {
  if (e.is_register && !e.node) e.node = register_value(p, e.name);
  return e.node;
}

bool isPlainConstant(const TreeOperandEntry& e) { return e.is_constant && (e.flags & kClassMask) < OC_Block; }

bool outOfRange(std::uint32_t cls, std::int64_t v) {
  switch (cls) {
    case 1: return v < -128 || v > 127;
    case 2: return v < 0 || v > 255;
    case 3: return v < -32768 || v > 32767;
    case 4: return v < 0 || v > 65535;
    default: return false;
  }
}

// A destination is a name or memory; a constant or a computed value ("#x") is no place to
// store into, whatever the line's mnemonic.
bool isAssignable(const TreeOperandEntry& e) {
  if (isPlainConstant(e) || !e.name) return false;
  const OperandTreeNode* n = e.node;
  const bool memory = n && n->kind == NK_Operator && (n->op == TO_Indirect || n->op == TO_BitAccess);
  return memory || std::strncmp(e.name, "$T", 2) != 0;
}

// The assignment of a line's tree to its destination, after the checks of a store.
void checkAssignmentLine(Pass2& p, TreeOperandEntry& destination, OperandTreeNode* source) {
  if (!isAssignable(destination)) return report_error_at_token(p, E5021);
  const std::uint32_t cls = destination.flags & kClassMask;
  // A pointer difference is kept whole until the next line scales it.
  if (source->kind == NK_Constant && cls == (source->value->flags & kClassMask) && !p.reader.pointer_difference) {
    const auto v = static_cast<std::int32_t>(source->value->constant);
    const std::int64_t value = (source->value->flags & kUnsignedBit) ? std::int64_t{static_cast<std::uint32_t>(v)} : std::int64_t{v};
    if (outOfRange(cls, value)) report_warning_at_token(p, W5018, {destination.name ? destination.name : ""});
  }
  // A compiler temporary is no object of the program: the first pass marks the copy that
  // "*s++" keeps of a const char as const too.
  const bool temporary = destination.name && destination.name[0] == '@';
  if ((destination.flags & kConstBit) && !temporary) report_warning_at_token(p, W4016);
  if (!option_given(p, O_Od) && destination.node == source) return;
  build_line_assignment(p, destination, source);
}

// The class and sign of a line's integer operation, which its node takes whatever the node
// of its left operand is ("udivi" over a sign-extended byte divides unsigned); 0 for other
// operations and for a left operand of another width.
std::uint32_t operationShape(std::uint16_t code, const OperandTreeNode* left) {
  const OperationInfo& info = operation_info(code);
  if (info.operand_class < OC_SignedByte || info.operand_class > OC_Bit || left->value->width != info.width) return 0;
  return info.operand_class | (info.is_unsigned ? kUnsignedBit : 0);
}

// Moves, unary operators and conversions: source, destination.
void buildTwoOperandLine(Pass2& p, std::uint16_t code, TreeOperandEntry& source, TreeOperandEntry& destination) {
  OperandTreeNode* s = sourceTree(p, source);
  if (!s) return;
  switch (groupOf(code)) {
    case G_Unary:
      s = build_operator_node(p, treeOperator(code), s, nullptr, operationShape(code, s));
      if (treeOperator(code) == TO_LogicalNot) destination.flags = (destination.flags & ~kClassMask) | OC_Bit, destination.width = 1;
      break;
    case G_Conversion: {
      std::uint32_t cls = destination.flags & kClassMask;
      conversionResult(code, cls, destination.width);
      destination.flags = (destination.flags & ~kClassMask) | cls;
      s = build_conversion_node(p, s, cls, destination.width, operation_info(code).operand_class);
      break;
    }
    case G_Move:
      if (connect_call_result(p, source, destination)) return;
      break;
    default:
      break;
  }
  checkAssignmentLine(p, destination, s);
}

// "retval x": x goes to the function's return value, which travels in registers.
void returnValueLine(Pass2& p, TreeOperandEntry& value) {
  OperandTreeNode* s = sourceTree(p, value);
  const std::uint16_t size = p.reader.return_value_size;
  if (!s || !size) return;
  TreeOperandEntry destination{};
  destination.name = kReturnValueName;
  destination.width = size;
  destination.flags = class_of_size(size);
  destination.mark = 1;
  VariableEntry* v = variable_entry(p, variable_of(p, kReturnValueName));
  if (v->width < size) v->width = size;
  if (!connect_call_result(p, value, destination)) checkAssignmentLine(p, destination, s);
}

void buildThreeOperandLine(Pass2& p, std::uint16_t code, TreeOperandEntry& first, TreeOperandEntry& second,
                           TreeOperandEntry& destination) {
  OperandTreeNode* l = sourceTree(p, first);
  OperandTreeNode* r = l ? sourceTree(p, second) : nullptr;
  if (!r) return;
  // A far pointer result is a far pointer plus or minus an index; without the mark the
  // line is the difference of two far pointers.
  if ((code == kAddp || code == kSubp) && destination.far_pointer) {
    read_far_pointer_index(p, first, second);
    l = first.node;
    r = second.node;
  }
  OperandTreeNode* n = build_operator_node(p, treeOperator(code), l, r, operationShape(code, l));
  if (groupOf(code) == G_Relational) {
    destination.flags = (destination.flags & ~kClassMask) | OC_Bit;
    destination.width = 1;
  }
  checkAssignmentLine(p, destination, n);
}

// An operand of a block move is a block of its size, and so is a variable it names, whose
// frame slot must hold all of it.
void widenToBlock(Pass2& p, TreeOperandEntry& e, std::uint16_t size) {
  e.flags = (e.flags & ~(kClassMask | kUnsignedBit)) | OC_Block;
  e.width = size;
  const bool named = e.name && !e.is_register && (!e.node || e.node->kind == NK_Name);
  const std::uint16_t var = !named ? 0 : e.node ? e.node->value->var : variable_of(p, e.name);
  widen_to_block(p, e.node ? e.node->value : nullptr, var, size);
}

}  // namespace

void instruction_line_1(Pass2& p) {
  const std::uint16_t code = p.reader.operation;
  if (lineIsFaulty(p)) return endLine(p, 1);
  TreeOperandEntry& e = operand_entry(p, p.trees.count);
  switch (groupOf(code)) {
    case G_Jump: ConditionalJump(p); break;
    case G_Call: CallStatement(p); break;
    case G_Retval: returnValueLine(p, e); break;
    default:
      if (code >= kStackMoveFirst && code <= 231) break;
      report_error_at_token(p, E6010, {mnemonicText(code).c_str()});
      break;
  }
  endLine(p, 1);
}

void instruction_line_2(Pass2& p) {
  const std::uint16_t code = p.reader.operation;
  if (groupOf(code) == G_StackMove) {
    // "mov x, stack" pushes no entry for "stack": the value is an argument of the next call.
    if (OperandTreeNode* s = sourceTree(p, operand_entry(p, p.trees.count)))
      append_statement(p, build_operator_node(p, TO_Argument, s, nullptr));
    endLine(p, 1);
    return;
  }
  if (lineIsFaulty(p)) return endLine(p, 2);
  if (in_init_block(p) && p.trees.count >= 2) {
    InitMoveAction(p, code, operand_entry(p, p.trees.count - 1), operand_entry(p, p.trees.count));
    return endLine(p, 2);
  }
  // "movi #_a, @R1, #0ch" comes here: the object's size is not an operand.
  if (p.trees.count < 2) return endLine(p, 2);
  TreeOperandEntry& source = operand_entry(p, p.trees.count - 1);
  TreeOperandEntry& destination = operand_entry(p, p.trees.count);
  const Group g = groupOf(code);
  if (code >= 158 && code <= 163 && isPlainConstant(destination)) {
    report_error_at_token(p, E5021);
  } else if (g == G_Compare) {
    OperandTreeNode* l = sourceTree(p, source);
    OperandTreeNode* r = l ? sourceTree(p, destination) : nullptr;
    if (r) append_statement(p, build_operator_node(p, TO_Compare, l, r));
  } else if (operandCounts(code) & 2) {
    buildTwoOperandLine(p, code, source, destination);
  } else {
    report_error_at_token(p, E6011, {mnemonicText(code).c_str()});
  }
  endLine(p, 2);
}

// "smov x, stack, #n": the block of n bytes at x is pushed; "stack" has no entry.
static void stackBlockMove(Pass2& p) {
  if (p.trees.count < 2) return;
  TreeOperandEntry& source = operand_entry(p, p.trees.count - 1);
  TreeOperandEntry& size = operand_entry(p, p.trees.count);
  if (!size.is_constant) return report_error_at_token(p, E6013);
  OperandTreeNode* s = sourceTree(p, source);
  if (!s) return;
  OperandTreeNode* pushed = build_operator_node(p, TO_Argument, s, nullptr);
  pushed->value->flags = (pushed->value->flags & ~(kClassMask | kUnsignedBit)) | OC_Block;
  pushed->value->width = static_cast<std::uint16_t>(size.node->value->constant);
  append_statement(p, pushed);
}

void instruction_line_3(Pass2& p) {
  const std::uint16_t code = p.reader.operation;
  if (code == 232 || code == 227) {
    if (code == 232) stackBlockMove(p);
    return endLine(p, 2);
  }
  if (lineIsFaulty(p)) return endLine(p, 3);
  if ((code == 160 || code == 164) && p.trees.count == 2) return instruction_line_2(p);
  const std::uint32_t top = p.trees.count;
  if (top < 3) return endLine(p, 3);
  TreeOperandEntry& first = operand_entry(p, top - 2);
  TreeOperandEntry& second = operand_entry(p, top - 1);
  TreeOperandEntry& destination = operand_entry(p, top);
  const Group g = groupOf(code);
  if (code == 160 || code == 164) {
    // movi and movp with three operands: the middle one is the segment part.
    if (isPlainConstant(destination)) report_error_at_token(p, E5021);
    else buildTwoOperandLine(p, code, first, destination);
  } else if (code < 128 && isPlainConstant(destination)) {
    report_error_at_token(p, E5021);
  } else if (!(operandCounts(code) & 4)) {
    report_error_at_token(p, E6012, {mnemonicText(code).c_str()});
  } else if (g == G_Call) {
    CallStatement(p);
  } else if (g == G_Smov) {
    if (!destination.is_constant) {
      report_error_at_token(p, E6013);
    } else if (OperandTreeNode* s = sourceTree(p, first)) {
      // "smov source, destination, #n": a block of n bytes.
      const auto size = static_cast<std::uint16_t>(destination.node->value->constant);
      widenToBlock(p, second, size);
      widenToBlock(p, first, size);
      checkAssignmentLine(p, second, s);
    }
  } else {
    buildThreeOperandLine(p, code, first, second, destination);
  }
  endLine(p, 3);
}

void instruction_line_4(Pass2& p) {
  const std::uint16_t code = p.reader.operation;
  if (lineIsFaulty(p) || p.trees.count < 3) return endLine(p, 4);
  if ((code == 3 || code == 7) && p.trees.count == 3) return instruction_line_3(p);
  if (code == 3 || code == 7) {
    // Handled as the line of its first three operands, the third its destination.
    if (isPlainConstant(operand_entry(p, p.trees.count - 1))) {
      report_error_at_token(p, E5021);
      endLine(p, 4);
      return;
    }
    drop_operands(p, 1);
    instruction_line_3(p);
    endLine(p, 1);
    return;
  }
  endLine(p, 4);
}

}  // namespace yorva
