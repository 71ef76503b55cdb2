/*
 * Maps register numbers to display names, to a readable test and to bit widths through fixed range
 * tables. The three lookups are independent: a number can have a name without being readable, as
 * 50 to 65 do.
 */
#include "watch/WatchRegisters.h"

#include <string>

namespace {

// A range of one number uses its stem alone. Otherwise the suffix advances by step: 38 in the ER
// range gives (38 - 36) * 2 = 4, so "ER4", and 133 gives "ECSR1".
struct Range {
  DWORD first, last;
  const char* stem;  // the names of the range: stem followed by (n - first) * step
  int step;
};

// Names of the numbers that have one; every other number is "UNKNOWN".
constexpr Range kNames[] = {
    {2, 2, "LR", 0},       {3, 3, "ELR", 0},     {4, 4, "CSR", 0},     {5, 5, "LCSR", 0},   {6, 6, "ECSR", 0},
    {7, 7, "PSW", 0},      {8, 8, "EPSW", 0},    {9, 9, "SP", 0},      {10, 10, "EA", 0},   {20, 35, "R", 1},
    {36, 43, "ER", 2},     {44, 47, "XR", 4},    {48, 49, "QR", 8},    {50, 65, "CR", 1},   {100, 115, "CR", 1},
    {116, 123, "CER", 2},  {124, 127, "CXR", 4}, {128, 129, "CQR", 8}, {130, 132, "ELR", 1}, {133, 135, "ECSR", 1},
    {136, 138, "EPSW", 1}, {139, 139, "FP", 0},  {140, 140, "BP", 0},
};

}  // namespace

CString GetRegisterName(DWORD number) {
  for (const Range& r : kNames) {
    if (number < r.first || number > r.last) continue;
    if (r.first == r.last) return r.stem;
    // The exception-level banks count from 1, the others from 0.
    const DWORD base = r.first >= 130 ? 1 : 0;
    return CString(std::string(r.stem) + std::to_string(base + (number - r.first) * static_cast<DWORD>(r.step)));
  }
  return "UNKNOWN";
}

// The high byte is named first and left out when it is zero: 0x1514 gives "R1:R0", and 0x14 gives
// "R0".
CString GetRegisterPairName(DWORD location) {
  const DWORD high = (location >> 8) & 0xFF, low = location & 0xFF;
  CString text;
  if (high != 0) text = GetRegisterName(high) + ":";
  return text + GetRegisterName(low);
}

bool IsReadableWatchRegister(std::uint64_t number) {
  return (number >= 1 && number <= 17) || (number >= 20 && number <= 49) || (number >= 130 && number <= 140);
}

int WatchRegisterWidth(std::uint64_t number) {
  struct Width {
    std::uint64_t first, last;
    int bits;
  };
  static constexpr Width kWidths[] = {
      {4, 6, 4},      {133, 135, 4},   {7, 8, 8},      {20, 35, 8},     {100, 115, 8},   {136, 138, 8},
      {1, 3, 16},     {9, 10, 16},     {36, 43, 16},   {116, 123, 16},  {130, 132, 16},  {139, 140, 16},
      {44, 47, 32},   {124, 127, 32},  {48, 49, 64},   {128, 129, 64},
  };
  // The ranges do not overlap, so their order does not affect the result; a number outside them
  // has width 0.
  for (const Width& w : kWidths)
    if (number >= w.first && number <= w.last) return w.bits;
  return 0;
}
