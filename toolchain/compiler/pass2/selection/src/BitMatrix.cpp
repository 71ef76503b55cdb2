#include "BitMatrix.h"

#include <cstdlib>
#include <cstring>

namespace yorva {

namespace {

constexpr std::uint32_t kRowStep = 128;

// Grows the rows until `row` is held; false when the matrix cannot hold the position.
bool reach(BitMatrix* m, std::uint16_t column, std::uint16_t row) {
  if (!m || m->status || column >= m->columns) return false;
  while (row >= m->rows) {
    // Rows are counted in 16 bits: a row beyond what the count can name is out of reach.
    const std::uint32_t rows = m->rows + kRowStep;
    if (rows > 0xFFFF) return false;
    const std::uint32_t size = rows * m->row_bytes;
    auto* grown = static_cast<std::uint8_t*>(std::realloc(m->data, size));
    if (!grown) {
      m->status |= 1;
      m->data_size = 0;
      return false;
    }
    std::memset(grown + m->data_size, 0, size - m->data_size);
    m->data = grown;
    m->data_size = size;
    m->rows = static_cast<std::uint16_t>(rows);
  }
  return true;
}

std::uint8_t& byteOf(BitMatrix* m, std::uint16_t column, std::uint16_t row) {
  return m->data[static_cast<std::uint32_t>(row) * m->row_bytes + column / 8];
}
std::uint8_t bitOf(std::uint16_t column) { return static_cast<std::uint8_t>(1u << (column % 8)); }

}  // namespace

BitMatrix* bit_matrix_new(std::uint16_t columns, std::uint16_t rows) {
  auto* m = static_cast<BitMatrix*>(std::calloc(1, sizeof(BitMatrix)));
  if (!m) return nullptr;
  m->columns = columns;
  m->rows = rows;
  m->row_bytes = static_cast<std::uint16_t>(columns / 8 + 1);
  m->data_size = static_cast<std::uint32_t>(rows) * m->row_bytes;
  m->data = static_cast<std::uint8_t*>(std::calloc(m->data_size ? m->data_size : 1, 1));
  if (!m->data) {
    std::free(m);
    return nullptr;
  }
  return m;
}

void bit_matrix_free(BitMatrix* m) {
  if (!m) return;
  std::free(m->data);
  std::free(m);
}

unsigned bit_matrix_status(const BitMatrix* m) { return m ? m->status : 255; }

unsigned bit_matrix_test(BitMatrix* m, std::uint16_t column, std::uint16_t row) {
  if (!reach(m, column, row)) return 2;
  return (byteOf(m, column, row) & bitOf(column)) ? 1 : 0;
}

void bit_matrix_set(BitMatrix* m, std::uint16_t column, std::uint16_t row) {
  if (reach(m, column, row)) byteOf(m, column, row) |= bitOf(column);
}

void bit_matrix_clear(BitMatrix* m, std::uint16_t column, std::uint16_t row) {
  if (reach(m, column, row)) byteOf(m, column, row) = static_cast<std::uint8_t>(byteOf(m, column, row) & ~bitOf(column));
}

}  // namespace yorva
