// The data of objects the front end places at an address or in non-volatile memory: the
// dseg, tseg and nvseg heads, the start-up moves of located scalars, the "$$LOCAL" copy of
// a located array with its INIT_INFO entry, and nvdata objects with their label. No
// declaration gives these placements yet, so the symbols are made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "DataSegments.h"
#include "IntermediateWriter.h"
#include "Pass1.h"
#include "StaticData.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace {

using namespace yelta;

constexpr std::uint8_t kAbsolute = 2, kNvdata = 15;

class StaticDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = std::make_unique<Pass1>();
    for (ScratchFile& s : p_->outputs.scratch) s.stream = std::tmpfile();
    p_->writer.unit_name = "u";
  }
  void TearDown() override {
    for (ScratchFile& s : p_->outputs.scratch) std::fclose(s.stream);
  }
  // Gives a table case empty streams and a new Pass1, and hands out the records from slot 0 again.
  // TearDown goes first so that the old temporary files are closed before their Pass1 is replaced.
  void reset() {
    TearDown();
    SetUp();
    used_ = 0;
  }

  // A file-scope object "_<name>" of the class, optionally an array of `count`.
  SymbolRecord& object(const char* name, std::uint8_t base_class, std::uint16_t count = 0) {
    // A deque does not move its strings when it grows, so the name pointers taken from earlier
    // entries stay valid. A vector could move short strings and leave those pointers dangling.
    texts_.push_back(std::string("_") + name);
    // There are eight slots, so a test may make at most eight objects between resets.
    SymbolRecord& s = records_[used_++];
    s = SymbolRecord{};
    // The name starts behind the underscore: for "v" the stored text is "_v" and name points at
    // the 'v'.
    s.name = texts_.back().c_str() + 1;
    set_base_class(s, base_class);
    s.base_size = base_class_size(base_class);
    s.flags |= SF_Initialised;
    if (count) {
      // used_ has already moved on, so the array slot with the same index as the record is used_ -
      // 1. The descriptor is DV_Array and the count, low byte first: a count of 3 gives DV_Array,
      // 3, 0.
      std::uint8_t* d = arrays_[used_ - 1];
      d[0] = DV_Array;
      put_le16(d + 1, count);
      s.descriptor = d;
      s.descriptor_length = 3;
    }
    return s;
  }

  std::string stream(int which) {
    std::FILE* f = p_->outputs.scratch[static_cast<std::size_t>(which)].stream;
    std::fflush(f);
    std::string out;
    std::rewind(f);
    // The character is kept in an int so that a byte of 0xFF is not taken for EOF.
    for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
    return out;
  }

  std::unique_ptr<Pass1> p_;
  std::deque<std::string> texts_;
  SymbolRecord records_[8]{};
  std::uint8_t arrays_[8][3]{};
  int used_ = 0;
};

TEST_F(StaticDataTest, LocatedScalarsAreSetByStartUpMoves) {
  struct Case {
    const char* what;
    std::uint8_t base_class;
    std::uint32_t attributes;
    void (*value)(Pass1&);
    const char* move;
  };
  // The near and far attributes show as "n." and "f." before the label. The floating values are
  // passed as bit patterns: 0x3FC00000 is 1.5 and 0xC004000000000000 is -2.5. For the literal, the
  // true argument puts one more '$' before "$$S1".
  const Case cases[] = {
      {"an int of 5", BC_Int, 0, [](Pass1& p) { emit_word(p, 5); }, "\tmovi\t#05h,\t_v\n"},
      {"a near int", BC_Int, SA_Near, [](Pass1& p) { emit_word(p, 0x1234); }, "\tmovi\t#01234h,\tn._v\n"},
      {"a char", BC_Char, SA_Far, [](Pass1& p) { emit_byte(p, 0xFF); }, "\tmovc\t#0ffh,\tf._v\n"},
      {"a long", BC_Long, 0, [](Pass1& p) { emit_long(p, 0x12345678, false); }, "\tmovl\t#012345678h,\t_v\n"},
      {"a float", BC_Float, 0, [](Pass1& p) { emit_long(p, 0x3FC00000, true); }, "\tmovf\t#1.500000000e+00f,\t_v\n"},
      {"a double", BC_Double, 0,
       [](Pass1& p) { emit_double(p, 0xC004000000000000ull); }, "\tmovd\t#-2.5000000000000000e+00l,\t_v\n"},
      {"an address", BC_Int, 0, [](Pass1& p) { emit_symbol_word(p, "_w", false); }, "\tmovi\t#_w,\t_v\n"},
      {"a literal's address", BC_Int, 0, [](Pass1& p) { emit_symbol_word(p, "$$S1", true); }, "\tmovi\t#$$$S1,\t_v\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    SymbolRecord& v = object("v", c.base_class);
    v.attributes = c.attributes;
    v.pragma_kind = kAbsolute;
    // The high half is the segment and the low half the offset: 0x00011000 prints as "dseg #01h at
    // 01000h".
    v.placement = 0x00011000;
    ASSERT_TRUE(begin_initialised_object(*p_, v, false));
    c.value(*p_);
    end_initialised_object(*p_);
    EXPECT_EQ(stream(SS_InitMove), c.move);
    const std::string size = c.base_class == BC_Double ? "08h" : c.base_class == BC_Char ? "01h" : c.base_class == BC_Int ? "02h" : "04h";
    EXPECT_EQ(stream(SS_Located), "\n\tdseg #01h at 01000h\n_v :\n\tds\t" + size + "\n");
    // A scalar's value exists only in its move; no image is written for it, yet the segment
    // checked next must be marked as used.
    EXPECT_EQ(stream(SS_InitValue), "");
    EXPECT_TRUE(p_->writer.data.segments[SG_ContentOfInit].used);
  }
}

TEST_F(StaticDataTest, LocatedArrayIsCopiedFromItsLocalImage) {
  SymbolRecord& a = object("a", BC_Int, 3);
  a.pragma_kind = kAbsolute;
  a.placement = 0x2000;
  ASSERT_TRUE(begin_initialised_object(*p_, a, false));
  emit_word(*p_, 1);
  // The four zero bytes come out as two words, so with the first word the image has 6 bytes, as
  // the ds and the INIT_INFO entry say.
  emit_zero_fill(*p_, 4);
  end_initialised_object(*p_);
  EXPECT_EQ(stream(SS_Located), "\n\tdseg #00h at 02000h\n_a :\n\tds\t06h\n");
  EXPECT_EQ(stream(SS_InitValue), "$$LOCAL0 :\n\tdw\t01h\n\tdw\t00h\n\tdw\t00h\n");
  std::FILE* out = std::tmpfile();
  // The entry gives the image, the target, the size in bytes and the two segments. It can only be
  // written once the object has been ended.
  write_init_info(*p_, out);
  std::fflush(out);
  std::rewind(out);
  std::string text;
  for (int c; (c = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(out);
  EXPECT_EQ(text, "\nINIT_INFO '' BEGIN\n\tdw $$LOCAL0\n\tdw _a\n\tdw 6\n\tdb seg $$LOCAL0\n\tdb seg _a\nINIT_INFO END\n");
}

TEST_F(StaticDataTest, ConstAndNvdataObjectsCarryTheirLabelWithTheirValues) {
  SymbolRecord& t = object("t", BC_Int);
  // The placement kind is the same as for the located array, but a const object goes to tseg with
  // its value directly behind the label, without a ds.
  t.flags |= SF_Const;
  t.pragma_kind = kAbsolute;
  t.placement = 0x0100;
  ASSERT_TRUE(begin_initialised_object(*p_, t, false));
  emit_word(*p_, 7);
  end_initialised_object(*p_);
  EXPECT_EQ(stream(SS_Located), "\n\ttseg #00h at 0100h\n_t :\n\tdw\t07h\n");

  SymbolRecord& n = object("n", BC_Int);
  n.pragma_kind = kNvdata;
  ASSERT_TRUE(begin_initialised_object(*p_, n, false));
  emit_word(*p_, 3);
  end_initialised_object(*p_);
  EXPECT_EQ(stream(SS_InitValue), "\nNNVDATA_INFO '' BEGIN\n_n :\n\tdw\t03h\n");
  EXPECT_EQ(stream(SS_Variable), "");
  // No pair is recorded, so an nvdata object gets no start-up copy.
  EXPECT_TRUE(p_->writer.data.pairs.empty());
}

}  // namespace
