// The loaded-code tables: one bit per 16-bit code word of the 20-bit code space, byte
// address / 16, bit (address mod 16) / 2. A download marks the words it writes in the
// staging table and commits it to m_abLoadedCode at its successful end; coverage and the
// first and last loaded address are read from the committed table.
#include <algorithm>
#include <cstring>

#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kTableBytes = 0x10000;

// The bits of one table byte that cover the addresses first..last of one 16-byte block.
BYTE blockBits(DWORD first, DWORD last) {
  int low = static_cast<int>(first % 16) / 2, high = static_cast<int>(last % 16) / 2;
  return static_cast<BYTE>((0xFF >> (7 - high)) & (0xFF << low));
}

// Calls visit(byte index, bits) for each 16-byte block of [first, last], in order.
template <typename Visit>
void forEachBlock(DWORD first, DWORD last, Visit visit) {
  for (DWORD a = first;;) {
    DWORD stop = std::min(last, a | 0xF);
    visit((a / 16) % kTableBytes, blockBits(a, stop));
    if (stop == last) break;
    a = stop + 1;
  }
}

}  // namespace

DWORD CNqBaseApp::MarkLoadedCode(DWORD start, DWORD length) {
  if (length == 0) return start;
  DWORD last = start + length - 1;
  forEachBlock(start, last, [this](DWORD index, BYTE bits) { m_abLoadingCode[index] |= bits; });
  return last + 1;
}

void CNqBaseApp::CommitLoadedCode() { std::memcpy(m_abLoadedCode, m_abLoadingCode, sizeof m_abLoadedCode); }

DWORD CNqBaseApp::CountLoadedCodeBytes(DWORD first, DWORD last) const {
  if (last < first) return 0;
  DWORD words = 0;
  forEachBlock(first, last,
               [&](DWORD index, BYTE bits) { words += static_cast<DWORD>(__builtin_popcount(m_abLoadedCode[index] & bits)); });
  return words * 2;
}

BOOL CNqBaseApp::FindFirstLoadedCode(DWORD* address) const {
  for (DWORD index = 0; index < kTableBytes; ++index) {
    if (BYTE bits = m_abLoadedCode[index]) {
      *address = (index * 16 + static_cast<DWORD>(__builtin_ctz(bits)) * 2) & 0xFFFFE;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CNqBaseApp::FindLastLoadedCode(DWORD* address) const {
  for (DWORD index = kTableBytes; index-- > 0;) {
    if (BYTE bits = m_abLoadedCode[index]) {
      *address = index * 16 + static_cast<DWORD>(31 - __builtin_clz(bits)) * 2 + 1;
      return TRUE;
    }
  }
  return FALSE;
}
