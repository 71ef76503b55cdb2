// The instruction list and the printed forms of instructions that the first pass cannot
// produce from source yet: built by hand here.
#include <gtest/gtest.h>
#include <stdio.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "DebugDirectives.h"
#include "IntermediateWriter.h"
#include "IrInstructions.h"
#include "Pass1.h"

namespace yelta_test {
namespace {

using namespace yelta;

// Follows the forward links from ir_first until null, so that a test can compare the order of the
// whole list at once.
std::vector<int> opcodesInOrder(Pass1& p) {
  std::vector<int> out;
  for (IrInstruction* i = ir_first(p); i; i = ir_next(p, i)) out.push_back(i->opcode);
  return out;
}

// Returns the instruction's number and not its address, since ir_insert_after takes its place in
// the list as a number.
std::uint16_t appendOpcode(Pass1& p, std::uint8_t opcode) {
  const std::uint16_t n = ir_new(p);
  ir_at(p, n)->opcode = opcode;
  ir_append(p, n);
  return n;
}

TEST(IrListTest, AppendingKeepsOrderAndInsertionsBehindOneInstructionComeOutReversed) {
  Pass1 p;
  // The list is set up before the first append; at that point it is empty and ir_first gives null.
  ir_list_init(p);
  EXPECT_EQ(ir_first(p), nullptr);
  const std::uint16_t first = appendOpcode(p, 1);
  appendOpcode(p, 2);
  appendOpcode(p, 3);
  EXPECT_EQ(opcodesInOrder(p), (std::vector<int>{1, 2, 3}));
  // All three go directly behind the first instruction, so each pushes the earlier ones back: 1 7
  // 2 3, then 1 8 7 2 3, then 1 9 8 7 2 3.
  for (std::uint8_t opcode : {7, 8, 9}) {
    const std::uint16_t n = ir_new(p);
    ir_at(p, n)->opcode = opcode;
    ir_insert_after(p, first, n);
  }
  EXPECT_EQ(opcodesInOrder(p), (std::vector<int>{1, 9, 8, 7, 2, 3}));
  // The insertion point stayed at the end, and the back links match the forward ones.
  appendOpcode(p, 4);
  std::vector<int> backwards;
  IrInstruction* last = ir_first(p);
  while (ir_next(p, last)) last = ir_next(p, last);
  // The walk back ends at null or at an opcode of 0, so an entry with opcode 0 in front of the
  // first instruction would not be collected. The opcodes used in this test are all nonzero for
  // that reason.
  for (IrInstruction* i = last; i && i->opcode; i = ir_prev(p, i)) backwards.push_back(i->opcode);
  EXPECT_EQ(backwards, (std::vector<int>{4, 3, 2, 7, 8, 9, 1}));
}

TEST(IrListTest, MnemonicTableHasEveryOpcode) {
  // A set, so a mnemonic given to two opcodes lowers the count of names below 230.
  std::set<std::string> names;
  int pseudo = 0;
  for (int opcode = 0; opcode < kIrOpcodes; ++opcode) {
    const std::string m = ir_mnemonic(opcode);
    if (m.empty()) ++pseudo;
    else names.insert(m);
  }
  EXPECT_EQ(pseudo, 4);
  EXPECT_EQ(names.size(), 230u);
  // The counts alone would not notice names shifted against their numbers; these pairs tie names
  // to opcodes from the start of the table to 233.
  const std::pair<int, const char*> spots[] = {{0, "null"},   {6, "addd"},    {38, "arshiftc"}, {72, "ltcs"},
                                               {128, "jmp"},  {145, "smov"},  {159, "clp"},     {185, "scld"},
                                               {204, "call"}, {209, "label"}, {228, "cmpp"},    {233, "swinr"}};
  for (auto [opcode, name] : spots) EXPECT_STREQ(ir_mnemonic(opcode), name) << opcode;
}

class InstructionLineTest : public ::testing::Test {
 protected:
  // Prints into a memory stream. The buffer and size are read only after fclose, which brings them
  // up to date, and the buffer is the caller's to free once its text is copied.
  std::string line(const IrInstruction& i) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    write_instruction(p_, out, i);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  }
  // Temporaries count from 1 here but print from 0: temporary(1) comes out as @R0.
  static IrOperand temporary(std::uint16_t n) {
    IrOperand o{};
    o.flags = OK_Temporary;
    o.temp = n;
    return o;
  }
  // Both 32-bit halves go into value, low half first; offset keeps just the low 16 bits, so
  // 0x54442d18 leaves 0x2d18 there.
  static IrOperand immediate(std::uint16_t base_type, std::uint32_t low, std::uint32_t high = 0) {
    IrOperand o{};
    o.flags = OK_Immediate;
    o.var = base_type;
    o.offset = static_cast<std::uint16_t>(low);
    o.value[0] = low;
    o.value[1] = high;
    return o;
  }
  Pass1 p_;
};

TEST_F(InstructionLineTest, OperandFormsAndRewrites) {
  // An instruction of all zeros has opcode 0 and prints nothing, not even a newline.
  IrInstruction nothing{};
  EXPECT_EQ(line(nothing), "");

  IrInstruction add{};
  add.opcode = 3;
  // Immediates print in hex behind an extra 0, whatever the top digit: 0xFF as #0ffh and 4,
  // further down, as #04h.
  add.op1 = immediate(3, 0xFF);
  add.op2 = temporary(1);
  add.op3 = temporary(2);
  EXPECT_EQ(line(add), "\taddi\t#0ffh,\t@R0,\t@R1\n");

  IrInstruction scale{};
  scale.opcode = IR_DivInt;
  // With this pointer mode the int division is printed as divl.
  scale.pointer_mode = 3;
  scale.op1 = temporary(3);
  scale.op2 = immediate(1, 4);
  scale.op3 = temporary(4);
  EXPECT_EQ(line(scale), "\tdivl\t@R2,\t#04h,\t@R3\n");

  IrInstruction load{};
  load.opcode = 144;
  // The high half is printed first, so the two words read as one 64-bit number.
  load.op1 = immediate(10, 0x54442d18, 0x400921fb);
  load.op2 = temporary(1);
  EXPECT_EQ(line(load), "\tmovd\t#0400921fb54442d18h,\t@R0\n");

  IrInstruction jump{};
  jump.opcode = 137;
  jump.op1.flags = OK_Label;
  jump.op1.offset = 12;
  // The third operand is a label with offset 0, and the line must still end after _$L12.
  jump.op3.flags = OK_Label;
  EXPECT_EQ(line(jump), "\tjmpee\t_$L12\n");

  IrInstruction difference{};
  difference.opcode = IR_Subp;
  // Mode 2 on a pointer subtraction puts "diff." before the result operand only.
  difference.pointer_mode = 2;
  difference.op1 = temporary(1);
  difference.op2 = temporary(2);
  difference.op3 = temporary(3);
  EXPECT_EQ(line(difference), "\tsubp\t@R0,\t@R1,\tdiff.@R2\n");

  IrInstruction marker{};
  marker.opcode = IR_Switch;
  // IF_Far adds the "f." in front of the marker's name; the mnemonic itself is not printed.
  marker.op1.flags = static_cast<std::uint32_t>(OK_SwitchMarker) | IF_Far;
  marker.op1.offset = 1;
  EXPECT_EQ(line(marker), "\tf.SWITCH_TABLE_BEGIN\n");
}

TEST(DebugNumberTest, DigitsGrowWhenTheTopDigitWouldBeALetter) {
  EXPECT_EQ(debug_word(0x9FFF), "9FFFH ");
  EXPECT_EQ(debug_word(0xA000), "0A000H ");
  EXPECT_EQ(debug_byte(0x9F), "9FH ");
  EXPECT_EQ(debug_byte(0xA0), "0A0H ");
  // The long form keeps its eight digits and gets no leading 0, even when the top digit is F.
  EXPECT_EQ(debug_long(0xFFFFFFFFu), "FFFFFFFFH ");
  EXPECT_EQ(debug_long(5), "00000005H ");
}

TEST(UnitNameTest, EveryOtherByteBecomesAnEscape) {
  EXPECT_EQ(encode_unit_name("plain_1"), "plain_1");
  EXPECT_EQ(encode_unit_name("my-file"), "my?2Dfile");
  // The '?' that starts an escape is escaped itself. Otherwise "a-b" and a unit really named
  // "a?2Db" would both end up as a?2Db, which the last check rules out.
  EXPECT_EQ(encode_unit_name("a?b"), "a?3Fb");
  // Escaping goes byte by byte, so a character of two bytes becomes two escapes.
  EXPECT_EQ(encode_unit_name("\xC3\xA9"), "?C3?A9");
  EXPECT_NE(encode_unit_name("a-b"), encode_unit_name("a?2Db"));
}

}  // namespace
}  // namespace yelta_test
