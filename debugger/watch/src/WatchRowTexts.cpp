/*
 * Turns values, storage classes and addresses into the cell texts of a watch row. Radix 0 is
 * hexadecimal, 1 decimal and 2 binary; any other radix gives an empty text.
 */
#include "watch/WatchRowTexts.h"

#include "platform/Text.h"
#include "watch/WatchValueText.h"

CString WatchRadixText(std::uint64_t value, int typeCode, DWORD radix) {
  const auto low = static_cast<std::uint32_t>(value);
  switch (radix) {
    case 0: return platform::format("%XH", low);
    case 1:
      switch (typeCode) {
        // The narrowing cast supplies the sign: 0xFF shows as -1 for type 21, while type 33 below
        // shows 255.
        case 21: return platform::format("%d", static_cast<std::int8_t>(low));
        case 22: case 29: case 31: return platform::format("%d", static_cast<std::int16_t>(low));
        case 23: return platform::format("%d", static_cast<std::int32_t>(low));
        case 33: return platform::format("%u", low & 0xFF);
        case 34: case 36: return platform::format("%u", low & 0xFFFF);
        case 35: return platform::format("%u", low);
        default: return platform::format("%d", static_cast<std::int32_t>(low));
      }
    case 2: {
      const int bits = typeCode == 21 || typeCode == 33 ? 8 : typeCode == 23 || typeCode == 35 ? 32 : 16;
      return WatchBinaryText(value, bits);
    }
    default: return "";
  }
}

CString WatchMemoryText(int storageClass) {
  static const char* const kTexts[] = {"ROM", "RAM", "STACK", "REG"};
  return storageClass >= 0 && storageClass <= 3 ? kTexts[storageClass] : "";
}

// The upper 16 bits come before the colon, so 0x2E020 gives "02:E020H".
CString WatchAddressText(DWORD address) { return platform::format("%02X:%04XH", address >> 16, address & 0xFFFF); }

CString WatchBitAddressText(DWORD byteAddress, DWORD bit) {
  return platform::format("%02X:%04XH.%u", byteAddress >> 16, byteAddress & 0xFFFF, bit);
}

CString WatchWidthText(std::uint64_t value, int bits, DWORD radix) {
  const auto low = static_cast<std::uint32_t>(value);
  // Only 64-bit values print unsigned. Narrower ones are not sign-extended from their own width,
  // so an 8-bit 0xFF prints 255.
  if (radix == 1)
    return bits == 64 ? platform::format("%llu", static_cast<unsigned long long>(value))
                      : platform::format("%d", static_cast<std::int32_t>(low));
  if (radix == 2) return WatchBinaryText(value, bits);
  if (radix != 0) return "";
  if (bits == 64) return platform::format("%08X%08XH", static_cast<std::uint32_t>(value >> 32), low);
  // One digit is printed for each four bits, so a 16-bit 0x1F gives "001FH"; a 4-bit value gets no
  // padding.
  return platform::format("%0*XH", bits / 4 == 1 ? 0 : bits / 4, low);
}
