// Loads, moves and stores as the instructions they emit, through the list's dump.
#include "Emission.h"
#include "LoadsStores.h"
#include "RegisterAssignment.h"
#include "SelectionContext.h"
#include "SelectionMoves.h"

namespace {

using namespace yorva;

// Expected dumps are whole strings, so an extra, missing or reordered instruction fails a test
// just as a wrong operand does.
class LoadsStores : public ::testing::Test {
 protected:
  void SetUp() override { ctx.start_registers(); }
  OperandDescriptor temp(std::uint16_t cls) {
    OperandDescriptor t = make_operand(ctx.p, OK_Register);
    new_temp_operand(ctx.p, cls, nullptr, t);
    return t;
  }
  OperandDescriptor immediate(std::int32_t value, std::uint16_t size = 2) {
    OperandDescriptor d = make_operand(ctx.p, OK_Immediate);
    d.value = value;
    d.size = size;
    return d;
  }
  // Memory or the address of a symbol.
  OperandDescriptor symbol(OperandValueRecord& record, const char* name, std::uint8_t is_object, std::uint16_t size) {
    // The descriptor keeps a pointer to the caller's record, so the record must outlive every use
    // of the descriptor, the dump included.
    record.name = name;
    OperandDescriptor d = make_operand(ctx.p, OK_Direct);
    d.variable = &record;
    d.is_object = is_object;
    d.size = size;
    d.model = 2;
    set_flag(d.flags, kSymbolicBit, true);
    return d;
  }
  OperandDescriptor frameVariable(std::int16_t offset) {
    OperandDescriptor d = make_operand(ctx.p, OK_RegisterBased);
    d.reg = ctx.p.descriptors.fp.reg;
    d.disp2 = static_cast<std::uint16_t>(offset);
    d.is_object = 0;
    return d;
  }
  // Instructions pile up here in call order, so a test that makes several calls checks them all in
  // one dump. The table tests use a context per row instead.
  yorva_test::SelectionContext ctx;
};

// The rows fall on both sides of the short form's limits: 63 and -5 take one move, 100 and -65
// take two. For -65, which is 0xffbf, the bytes are 0bfh and 0ffh. A byte temporary never splits,
// and 1000 prints whole as 03e8h.
TEST_F(LoadsStores, ImmediatesIntoRegisters) {
  struct Case {
    const char* name;
    // Register class of the temporary: in these rows 13 is a word, 14 a byte and 12 a long.
    std::uint16_t cls;
    std::int32_t value;
    const char* dump;
  } cases[] = {
      {"100 into a word is two byte moves", 13, 100, "mov v1.1, #064h\nmov v1.2, #00h\n"},
      {"-5 into a word is one move of its low byte", 13, -5, "mov v1, #0fbh\n"},
      {"63 into a word", 13, 63, "mov v1, #03fh\n"},
      {"-65 into a word", 13, -65, "mov v1.1, #0bfh\nmov v1.2, #0ffh\n"},
      {"any immediate into a byte is one move", 14, 1000, "mov v1, #03e8h\n"},
      {"into a long", 12, 0x1234, "mov v1.1, #034h\nmov v1.2, #012h\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context for each row keeps earlier instructions out of the dump and restarts the names
    // at v1.
    yorva_test::SelectionContext fresh;
    fresh.start_registers();
    OperandDescriptor t = make_operand(fresh.p, OK_Register);
    new_temp_operand(fresh.p, c.cls, nullptr, t);
    OperandDescriptor imm = make_operand(fresh.p, OK_Immediate);
    imm.value = c.value;
    imm.size = 2;
    emit_load(fresh.p, t, imm);
    EXPECT_EQ(fresh.dump(), c.dump);
  }
}

// An argument or result register such as xr0 is a fixed register without a class of its
// own: its words take a wide constant byte by byte as a long temporary's do.
TEST_F(LoadsStores, AWideConstantIntoTheLongArgumentRegisterGoesByBytes) {
  OperandDescriptor xr0 = make_operand(ctx.p, OK_Register);
  xr0.reg = fixed_register(ctx.p, PR_Xr0);
  xr0.size = 4;
  move_into_register(ctx.p, xr0, immediate(0x40400005, 4));
  // The low word 0x0005 fits the short form, so one move at v1.1 covers it and its zero byte gets
  // none. The high word takes two, at v1.5 and v1.6.
  EXPECT_EQ(ctx.dump(), "mov v1.1, #05h\nmov v1.5, #040h\nmov v1.6, #040h\n") << "0x4040 is no short immediate";
}

TEST_F(LoadsStores, ASymbolicAddressIsTwoByteMoves) {
  OperandValueRecord x{};
  OperandDescriptor t = temp(13);
  OperandDescriptor address = symbol(x, "_x", 0, 2);
  // The descriptor starts as a direct operand; changing its kind makes the symbol's address the
  // constant. No number is known here to test for the short form, so both bytes are moved.
  set_kind(address, OK_Immediate);
  emit_load(ctx.p, t, address);
  EXPECT_EQ(ctx.dump(), "mov v1.1, #BYTE1 OFFSET _x\nmov v1.2, #BYTE2 OFFSET _x\n");
}

TEST_F(LoadsStores, StoresIntoRegistersAndMemory) {
  OperandValueRecord y{};
  OperandDescriptor value = temp(13);
  // The value is created before this destination yet prints as v2, so the names in a dump do not
  // follow the order of creation.
  store_operand(ctx.p, temp(13), value);
  store_operand(ctx.p, symbol(y, "_y", 1, 2), value);
  EXPECT_EQ(ctx.dump(), "mov v1, v2\nst _y, v2\n") << "st holds the memory operand first";
}

// A local's place below fp is final in code selection; an argument's moves with what the
// writer finds saved above the frame, so its address is added in two bytes to be corrected.
TEST_F(LoadsStores, AddressOfAFrameVariable) {
  struct Case {
    const char* what;
    // The two parts add up to the distance from fp: -38 and 6 give the single add of -32.
    std::int16_t value, offset;
    bool argument;
    const char* dump;
  } cases[] = {
      {"a displacement below fp", 0, -4, false, "mov v1, fp\nadd v1, #-4\n"},
      {"one beyond the short form", 0, -100, false, "mov v1, fp\nadd v1.1, #09ch\naddc v1.2, #0ffh\n"},
      {"one above fp", 0, 200, false, "mov v1, fp\nadd v1.1, #BYTE1 200\naddc v1.2, #BYTE2 200\n"},
      {"a local array", -38, 0, false, "mov v1, fp\nadd v1, #-38\n"},
      {"a member of a local, at a displacement above 0", -38, 6, false, "mov v1, fp\nadd v1, #-32\n"},
      {"a local beyond the short form", -70, 0, false, "mov v1, fp\nadd v1.1, #BYTE1 -70\naddc v1.2, #BYTE2 -70\n"},
      {"an argument on the stack", 4, 0, true, "mov v1, fp\nadd v1.1, #BYTE1 4\naddc v1.2, #BYTE2 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yorva_test::SelectionContext fresh;
    fresh.start_registers();
    OperandDescriptor d = make_operand(fresh.p, OK_RegisterBased);
    d.reg = fresh.p.descriptors.fp.reg;
    d.value = c.value;
    // The cast keeps the two's complement bits, so -4 is stored as 0xfffc.
    d.disp2 = static_cast<std::uint16_t>(c.offset);
    d.frame_rel = c.argument;
    d.stack_argument = c.argument;
    OperandDescriptor out{};
    select_part(fresh.p, d, out, PI_LowWord);
    EXPECT_EQ(fresh.dump(), c.dump);
    EXPECT_EQ(kind_of(out), OK_Register);
  }
}

TEST_F(LoadsStores, AThreeByteCopyLoadsEveryByteBeforeItStores) {
  OperandValueRecord a{}, b{};
  // The destination comes first, then the source. The first two bytes share the halves of v1 and
  // the third has v2 to itself. With no store ahead of a load, overlapping operands would still
  // copy correctly.
  copy_by_size(ctx.p, symbol(b, "_b", 1, 3), symbol(a, "_a", 1, 3), 3);
  EXPECT_EQ(ctx.dump(),
            "l v1.1, _a\nl v1.2, _a+01h\nl v2, _a+02h\n"
            "st _b, v1.1\nst _b+01h, v1.2\nst _b+02h, v2\n");
}

TEST_F(LoadsStores, AddImmediateSplitsWhatOneInstructionCannotCarry) {
  OperandDescriptor t = temp(13);
  OperandDescriptor small = immediate(-64), large = immediate(0x1234);
  add_immediate(ctx.p, IO_Add, t, small);
  add_immediate(ctx.p, IO_Add, t, large);
  // This reuses the descriptor from the add above, so a value left changed by that split would
  // show up in these two instructions.
  add_immediate(ctx.p, IO_Sub, t, large);
  EXPECT_EQ(ctx.dump(), "add v1, #-64\nadd v1.1, #01234h\naddc v1.2, #012h\nsub v1.1, #01234h\nsub v1.2, #012h\n");
  EXPECT_EQ(large.value, 0x1234) << "the immediate is given back whole";
}

}  // namespace
