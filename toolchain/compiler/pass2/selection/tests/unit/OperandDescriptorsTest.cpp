// Part selection: which register, displacement, constant word or address form a part of
// an operand names.
#include <cstring>

#include "LoadsStores.h"
#include "RegisterAssignment.h"
#include "SelectionContext.h"

namespace {

using namespace yorva;

// This holds the byte bit alone. The word bit lives in flags2, so the test sets it separately and
// each source starts with both.
constexpr std::uint32_t kBothParts = kBytePartBit;

// The cases are filled by position, so the order of the fields matters: the first seven describe
// the source and the part asked for, the rest the result.
struct PartCase {
  const char* name;
  unsigned kind;
  std::uint16_t size;
  std::uint8_t is_object;
  std::int32_t value;
  bool symbolic;
  unsigned part;
  // Expected.
  unsigned kind_after;
  std::int32_t value_after;
  std::uint16_t part_after;
  int reg_step;        // the register, relative to the source's
  // A result of 0 or 1 is compared with the bit in flags2, and -1 skips the comparison.
  int word_part;       // -1: as before
  int byte_part;
  unsigned sub_after;
};

// Memory parts add a byte distance to the displacement: for a long at 1000h, part 2 is the upper
// word at 1002h and part 6 the top byte at 1003h. The sum stays within 16 bits of offset, so part
// 4 at 2FFFFh, one byte on, gives 20000h and not 30000h.
TEST(PartSelection, Cases) {
  const PartCase cases[] = {
      {"part 4 of a word register is its high byte", OK_Register, 2, 1, 0, false, 4, OK_Register, 0, 2, 0, 0, 1, 0},
      {"part 3 of a word register is its low byte", OK_Register, 2, 1, 0, false, 3, OK_Register, 0, 1, 0, 0, 1, 0},
      {"part 2 of a far pointer is the next register", OK_Register, 3, 1, 0, false, 2, OK_Register, 0, 0, 1, 1, 0, 0},
      {"part 2 of a long register keeps its part", OK_Register, 4, 1, 0, false, 2, OK_Register, 0, 2, 0, 1, 0, 0},
      {"part 2 of memory at a register", OK_RegisterBased, 2, 1, 0x1000, false, 2, OK_RegisterBased, 0x1002, 0, 0, 1, 0, 0},
      {"part 6 of memory at a register", OK_RegisterBased, 4, 1, 0x1000, false, 6, OK_RegisterBased, 0x1003, 0, 0, 0, 1, 0},
      {"part 0 of memory at a register", OK_RegisterBased, 4, 1, 0x1000, false, 0, OK_RegisterBased, 0x1000, 0, 0, 0, 0, 0},
      {"part 2 of direct memory", OK_Direct, 2, 1, 0x1000, false, 2, OK_Direct, 0x1002, 0, 0, -1, -1, 0},
      {"part 6 of direct memory", OK_Direct, 4, 1, 0x1000, false, 6, OK_Direct, 0x1003, 0, 0, -1, -1, 0},
      {"part 0 of direct memory", OK_Direct, 4, 1, 0x1000, false, 0, OK_Direct, 0x1000, 0, 0, -1, -1, 0},
      {"direct memory keeps its segment", OK_Direct, 2, 1, 0x2FFFF, false, 3 + 1, OK_Direct, 0x20000, 0, 0, -1, -1, 0},
      {"part 5 of a far symbol's address", OK_Direct, 3, 0, 0, true, 5, OK_Segment, 0, 0, 0, -1, -1, 0},
      {"part 3 of a symbol's address", OK_Direct, 3, 0, 0, true, 3, OK_Immediate, 0, 0, 0, -1, -1, 1},
      {"part 4 of a symbol's address", OK_Direct, 3, 0, 0, true, 4, OK_Immediate, 0, 0, 0, -1, -1, 2},
      {"part 2 of a number's address is its segment", OK_Direct, 3, 0, 0x30010, false, 2, OK_Immediate, 3, 0, 0, -1, -1, 0},
      {"part 3 of post-increment memory", OK_Based, 1, 1, 1, false, 3, OK_RegisterBased, 1, 0, 0, -1, -1, 0},
      {"part 0 of post-increment memory", OK_Based, 1, 1, 1, false, 0, OK_Based, 1, 0, 0, -1, -1, 0},
      {"part 4 of a word constant", OK_Immediate, 2, 1, 0x1234, false, 4, OK_Immediate, 0x12, 0, 0, -1, -1, 0},
      {"part 2 of a long constant", OK_Immediate, 4, 1, 0x12345678, false, 2, OK_Immediate, 0x1234, 0, 0, -1, -1, 0},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    yorva_test::SelectionContext ctx;
    OperandDescriptor src = make_operand(ctx.p, c.kind);
    src.size = c.size;
    src.is_object = c.is_object;
    src.value = c.value;
    // Memory and constant operands get a register number too. Their reg_step is 0, so the test
    // also shows that select_part carries the field over unchanged for them, except where a case
    // asks for the next register.
    src.reg = 40;
    // This bit decides how an address is split. A symbol's parts stay symbolic, as an OK_Segment
    // or an immediate with a sub kind, while the number 30010h yields its segment as the plain
    // constant 3.
    set_flag(src.flags, kSymbolicBit, c.symbolic);
    src.flags |= kBothParts;
    src.flags2 |= kWordPartBit;
    // The result starts zeroed, so a flag found set in it was put there by select_part.
    OperandDescriptor dst{};
    select_part(ctx.p, src, dst, c.part);
    EXPECT_EQ(kind_of(dst), c.kind_after);
    EXPECT_EQ(dst.value, c.value_after);
    EXPECT_EQ(dst.part, c.part_after);
    EXPECT_EQ(dst.reg, 40 + c.reg_step);
    EXPECT_EQ(sub_of(dst), c.sub_after);
    if (c.word_part >= 0) {
      EXPECT_EQ((dst.flags2 & kWordPartBit) != 0, c.word_part == 1);
    }
    if (c.byte_part >= 0) {
      EXPECT_EQ((dst.flags & kBytePartBit) != 0, c.byte_part == 1);
    }
  }
}

// d.value has only the low 32 bits, so parts 10, 11 and 12 can be answered only from the 64-bit
// constant in the record that d.variable points to. That record must outlive the calls.
TEST(PartSelection, WordsOfADoubleConstant) {
  yorva_test::SelectionContext ctx;
  OperandValueRecord constant{};
  constant.constant = 0x1122334455667788ull;
  OperandDescriptor d = make_operand(ctx.p, OK_Immediate);
  d.variable = &constant;
  d.size = 8;
  d.value = 0x55667788;
  // Counted from the low end, the words of the constant are 7788h, 5566h, 3344h and 1122h. Part 10
  // is a byte, the top one, so it gives 11h where part 12 gives 1122h.
  const std::pair<unsigned, std::int32_t> parts[] = {{11, 0x3344}, {12, 0x1122}, {1, 0x7788}, {10, 0x11}};
  for (auto [part, word] : parts) {
    OperandDescriptor out{};
    select_part(ctx.p, d, out, part);
    EXPECT_EQ(out.value, word) << part;
  }
}

// A far pointer's segment byte: in the register after its offset's, in byte 2 of the long
// register a conversion made it in, and in r2 when it is a call's result in er0.
TEST(PartSelection, SegmentOfAFarPointerInRegisters) {
  yorva_test::SelectionContext ctx;
  // The registers are started before any is requested below. The table test above needs no such
  // step, as it uses a bare register number.
  ctx.start_registers();
  struct Case {
    const char* name;
    unsigned kind;
    std::uint16_t reg;
    std::uint16_t expected_reg;
    std::uint16_t expected_part;
  };
  const std::uint16_t pair = new_registers(ctx.p, 2, 10);
  const std::uint16_t wide = new_temp_register(ctx.p, 12);
  const std::uint16_t er0 = fixed_register(ctx.p, PR_Er0), r2 = fixed_register(ctx.p, PR_R2);
  // The first two cases have the same kind and size, so only the register itself tells a pair from
  // a long register. In the last two er0 leads to r2 whatever the operand's kind.
  const Case cases[] = {
      {"a register pair", OK_Register, pair, static_cast<std::uint16_t>(pair + 1), 0},
      {"a long register", OK_Register, wide, wide, PI_Byte2},
      {"a call's result", OK_CallResult, er0, r2, 0},
      {"er0 as a register", OK_Register, er0, r2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperandDescriptor src = make_operand(ctx.p, c.kind);
    src.size = 3;
    src.reg = c.reg;
    OperandDescriptor segment{}, offset{};
    select_part(ctx.p, src, segment, PI_Byte2);
    select_part(ctx.p, src, offset, PI_LowWord);
    // The segment comes out as a plain register even when the source is a call result.
    EXPECT_EQ(kind_of(segment), OK_Register);
    EXPECT_EQ(segment.reg, c.expected_reg);
    EXPECT_EQ(segment.part, c.expected_part);
    // The offset stays in the source's own register in all four cases; only the segment's place
    // differs.
    EXPECT_EQ(offset.reg, c.reg);
  }
}

}  // namespace
