// Elements of const tables read at a constant index inside a function: folded when the
// index lies inside the captured table, never for a table above the capacity of its
// element type, under /Od or outside functions.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConstObjects.h"
#include "Options.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace {

using namespace yelta;

class ConstObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { p_ = std::make_unique<Pass1>(); }

  // A file-scope const array of `count` elements of the class.
  SymbolRecord& table(std::uint8_t base_class, std::uint16_t count) {
    s_ = SymbolRecord{};
    s_.name = name_ + 1;
    set_base_class(s_, base_class);
    s_.base_size = base_class_size(base_class);
    s_.flags |= SF_Const;
    descriptor_[0] = DV_Array;
    put_le16(descriptor_ + 1, count);
    s_.descriptor = descriptor_;
    s_.descriptor_length = 3;
    return s_;
  }

  void captureInts(SymbolRecord& s, std::initializer_list<int> values) {
    std::uint16_t i = 0;
    for (int v : values) {
      push_int_constant(*p_, static_cast<std::uint32_t>(v));
      capture_initializer_value(*p_, s, top_operand(*p_), i++);
      pop_operand(*p_);
    }
  }

  // t[index] inside a function: the folded value, or -1 when it was not folded.
  long element(SymbolRecord& s, std::uint32_t index) {
    p_->symbols.level_marks.assign(1, 0);
    SemanticEntry array;
    load_symbol_operand(*p_, s, array);
    array.node = new_operand_node(*p_);
    push_operand(*p_, array);
    push_int_constant(*p_, index);
    const bool folded = fold_const_element(*p_);
    const long value = folded ? static_cast<long>(top_operand(*p_).node->value->word[0]) : -1;
    cut_operands(*p_, 0);
    return value;
  }

  std::unique_ptr<Pass1> p_;
  SymbolRecord s_{};
  char name_[4] = "_t";
  std::uint8_t descriptor_[3]{};
};

TEST_F(ConstObjectTest, CharTableFromALiteral) {
  SymbolRecord& t = table(BC_Char, 3);
  capture_string_value(*p_, t, "ab", 0);
  EXPECT_EQ(element(t, 1), 98);
  EXPECT_EQ(element(t, 2), 0);
  EXPECT_EQ(element(t, 5), -1) << "beyond the array";
}

TEST_F(ConstObjectTest, IntTablesUpToTheirCapacity) {
  SymbolRecord& small = table(BC_Int, 2);
  captureInts(small, {-1, 300});
  EXPECT_EQ(element(small, 0), 0xFFFF) << "an int element reads as 16 bits";
  EXPECT_EQ(element(small, 1), 300);

  SymbolRecord& big = table(BC_Int, 200);
  captureInts(big, {1, 2});
  EXPECT_EQ(element(big, 0), -1) << "200 ints are above the capacity of 128";
}

TEST_F(ConstObjectTest, NothingFoldsUnderOdOrAtFileScope) {
  SymbolRecord& t = table(BC_Char, 3);
  capture_string_value(*p_, t, "ab", 0);
  p_->options.table[O_Od].flags |= OF_Given;
  EXPECT_EQ(element(t, 1), -1);
  p_->options.table[O_Od].flags &= ~OF_Given;
  EXPECT_EQ(element(t, 1), 98);
  p_->symbols.level_marks.clear();
  SemanticEntry array;
  load_symbol_operand(*p_, t, array);
  array.node = new_operand_node(*p_);
  push_operand(*p_, array);
  push_int_constant(*p_, 1);
  EXPECT_FALSE(fold_const_element(*p_)) << "outside a function";
}

}  // namespace
