// The bit matrix: row size, growth by 128 rows that keeps what was set, positions it
// cannot hold.
#include <gtest/gtest.h>

#include "BitMatrix.h"

namespace {

using namespace yorva;

TEST(BitMatrix, RowsGrowAndKeepTheirBits) {
  BitMatrix* m = bit_matrix_new(10, 10);
  ASSERT_NE(m, nullptr);
  // The row size is consistent with columns / 8 + 1: 10 columns take 2 bytes, and the 16 of the
  // next test take 3.
  EXPECT_EQ(m->row_bytes, 2);
  bit_matrix_set(m, 9, 0);
  bit_matrix_set(m, 3, 9);
  bit_matrix_set(m, 5, 300);
  // Row 300 needs three steps of 128 rows: 10, 138, 266, 394.
  EXPECT_EQ(m->rows, 394);
  EXPECT_EQ(bit_matrix_test(m, 9, 0), 1u);
  EXPECT_EQ(bit_matrix_test(m, 3, 9), 1u);
  EXPECT_EQ(bit_matrix_test(m, 5, 300), 1u);
  EXPECT_EQ(bit_matrix_test(m, 4, 300), 0u);
  EXPECT_EQ(bit_matrix_test(m, 5, 200), 0u) << "grown rows start clear";
  bit_matrix_clear(m, 5, 300);
  EXPECT_EQ(bit_matrix_test(m, 5, 300), 0u);
  bit_matrix_free(m);
}

TEST(BitMatrix, PositionsItCannotHold) {
  BitMatrix* m = bit_matrix_new(16, 4);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->row_bytes, 3);
  // 2 is neither clear nor set: column 16 lies just past the last one, 15.
  EXPECT_EQ(bit_matrix_test(m, 16, 0), 2u);
  EXPECT_EQ(bit_matrix_test(m, 15, 0), 0u);
  EXPECT_EQ(bit_matrix_status(m), 0u);
  m->status = 1;  // as after a failed storage request
  EXPECT_EQ(bit_matrix_test(m, 0, 0), 2u);
  EXPECT_EQ(bit_matrix_status(nullptr), 255u);
  bit_matrix_free(m);
  BitMatrix* tall = bit_matrix_new(8, 65500);
  ASSERT_NE(tall, nullptr);
  // One more step would make 65628 rows, above the 16-bit limit of 65535, so the row count must
  // stay unchanged.
  EXPECT_EQ(bit_matrix_test(tall, 0, 65535), 2u) << "a row the 16-bit row count cannot reach";
  EXPECT_EQ(tall->rows, 65500);
  bit_matrix_free(tall);
}

}  // namespace
