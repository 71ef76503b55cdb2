/*
 * Formats target memory as text, either as units of one, two or four bytes or as single bits.
 * FormatMemoryValue chooses the order and the list form, and each piece is read from its own
 * cells, so one unreadable byte spoils only its own unit.
 */
#include "watch/WatchValueText.h"

#include <string>

#include "platform/Text.h"

namespace {

bool unreadable(const CCodeByteCell& cell) {
  const DWORD a = cell.m_dwAttribute;
  return a == 1 || a == 0x200 || a == 0x800 || a == 0x1000;
}

// Gives the bytes in a unit: sizes 0, 1 and 2 mean 1, 2 and 4. Other sizes give 0, which unitText
// answers with an empty text.
int cellsOf(int unitSize) { return unitSize == 0 ? 1 : unitSize == 1 ? 2 : unitSize == 2 ? 4 : 0; }

// The piece of one unit of bytes, words or double words; empty for an unknown size or
// radix.
std::string unitText(const CCodeByteCell* unit, int unitSize, DWORD radix, bool list) {
  const int width = cellsOf(unitSize);
  if (width == 0 || radix > WATCH_BIN) return "";
  bool bad = false;
  DWORD value = 0;
  // The highest cell is taken first because memory is little-endian: cells 0x34, 0x12 give 0x1234.
  for (int i = width - 1; i >= 0; --i) {
    bad = bad || unreadable(unit[i]);
    value = value << 8 | unit[i].m_nValue;
  }
  const std::string end = list ? " " : "";
  if (bad) {
    // Hexadecimal keeps its digit count, so an unreadable word shows "****"; the other radixes
    // show one star.
    if (radix == WATCH_HEX) return std::string(static_cast<std::size_t>(2 * width), '*') + end;
    return "*" + end;
  }
  switch (radix) {
    case WATCH_HEX: return platform::format("%0*XH", 2 * width, value) + end;
    case WATCH_DEC:
      // Only four-byte units are signed: a word of 0xFFFF gives 65535, a double word of 0xFFFFFFFF
      // gives -1.
      return (width == 4 ? platform::format("%d", static_cast<std::int32_t>(value)) : platform::format("%u", value)) + end;
    default: return WatchBinaryText(value, 8 * width).str() + end;
  }
}

// Unit u of a bit list: bit (bitNumber mod 8) + u of the run, from its own cell.
std::string bitText(const CCodeByteCell* cells, DWORD bitNumber, std::int32_t u, bool list) {
  // Bit number 13 with u = 4 gives 5 + 4 = 9, which is bit 1 of the second cell.
  const DWORD position = bitNumber % 8 + static_cast<DWORD>(u);
  const CCodeByteCell& cell = cells[position / 8];
  if (unreadable(cell)) return list ? "* " : "- ";
  return platform::format("%d ", (cell.m_nValue >> (position % 8)) & 1);
}

std::string piece(const CCodeByteCell* cells, DWORD bitNumber, int unitSize, std::int32_t u, DWORD radix, bool list) {
  if (radix == WATCH_BITS) return bitText(cells, bitNumber, u, list);
  return unitText(cells + u * cellsOf(unitSize), unitSize, radix, list);
}

}  // namespace

CString WatchBinaryText(std::uint64_t value, int bits) {
  std::string text;
  for (int i = bits - 1; i >= 0; --i) {
    // A dash separates groups of four counted from the lowest bit, so 0x5A in 8 bits gives
    // "0101-1010B".
    if (i % 4 == 3 && i != bits - 1) text += '-';
    text += (value >> i) & 1 ? '1' : '0';
  }
  return CString(text + "B");
}

CString FormatMemoryValue(DWORD bitNumber, const CCodeByteCell* cells, int unitSize, std::int32_t count, DWORD reverse,
                          DWORD radix) {
  std::string text;
  if (reverse) {
    text = "(Rev) ";
    for (std::int32_t u = count - 1; u >= 0; --u) text += piece(cells, bitNumber, unitSize, u, radix, true);
  } else if (count <= 1) {
    // A count of 0 also lands here, so cells must hold at least one unit even then.
    text = piece(cells, bitNumber, unitSize, 0, radix, false);
  } else {
    for (std::int32_t u = 0; u < count; ++u) text += piece(cells, bitNumber, unitSize, u, radix, true);
  }
  return CString(text);
}
