// Register and memory values as base-2, decimal and hexadecimal texts.
#include "platform/Text.h"
#include "shell/NqBaseApp.h"

namespace {

// Bits n-1 to 0 of a value `width` bits wide, a "-" before every bit whose number leaves
// 3 when divided by 4 (except the first written), then "B". Nothing but "B" when n
// exceeds the width.
CString binaryText(ULONGLONG value, int bits, int width) {
  std::string text;
  if (bits <= width) {
    for (int i = bits - 1; i >= 0; --i) {
      if (i % 4 == 3 && i != bits - 1) text += '-';
      text += (value >> i) & 1 ? '1' : '0';
    }
  }
  return CString(text + "B");
}

}  // namespace

CString CNqBaseApp::FormatBinaryByte(CCodeByteCell value) { return binaryText(value.m_nValue, 8, 8); }
CString CNqBaseApp::FormatBinaryWordBits(WORD value, int bits) { return binaryText(value, bits, 16); }
CString CNqBaseApp::FormatBinaryBits(DWORD value, int bits) { return binaryText(value, bits, 32); }
CString CNqBaseApp::FormatBinaryQwordBits(ULONGLONG value, int bits) { return binaryText(value, bits, 64); }

CString CNqBaseApp::FormatDecimalQword(ULONGLONG value) {
  return CString(std::to_string(static_cast<unsigned long long>(value)));
}

CString CNqBaseApp::FormatHexQword(ULONGLONG value) {
  return CString(platform::format("%08X%08XH", static_cast<unsigned>(value >> 32), static_cast<unsigned>(value)));
}
