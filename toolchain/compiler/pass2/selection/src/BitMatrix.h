// A bit set of rows and columns: the number of columns is fixed when it is made, rows grow
// on demand by 128 at a time. A storage failure never stops the pass: it leaves the matrix
// unusable (status bit 0), after which a test answers 2 and set and clear do nothing.
#pragma once

#include <cstdint>

namespace yorva {

struct BitMatrix {
  std::uint8_t status;     // bit 0: a storage request failed
  std::uint8_t reserved;
  std::uint8_t* data;      // row after row
  std::uint32_t data_size;
  std::uint16_t columns;
  std::uint16_t rows;
  std::uint16_t row_bytes; // columns / 8 + 1
};

// Null when the storage cannot be had.
BitMatrix* bit_matrix_new(std::uint16_t columns, std::uint16_t rows);
void bit_matrix_free(BitMatrix* m);
// 255 for a null matrix.
unsigned bit_matrix_status(const BitMatrix* m);
// 1 set, 0 clear, 2 when the matrix cannot hold the position.
unsigned bit_matrix_test(BitMatrix* m, std::uint16_t column, std::uint16_t row);
void bit_matrix_set(BitMatrix* m, std::uint16_t column, std::uint16_t row);
void bit_matrix_clear(BitMatrix* m, std::uint16_t column, std::uint16_t row);

}  // namespace yorva
