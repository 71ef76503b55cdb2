// The LCD picture the debugger publishes for outside viewers: where it lies, how it is
// laid out and the lock that guards it. The debugger writes it, libJorvel reads it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace lcdimage {

// Image layout: N (16-bit little-endian) at 0, the emulator's 11-byte reply header at 2,
// N bytes of display data at 13.
inline constexpr std::size_t kMemorySize = 0x10000;
inline constexpr std::size_t kLengthSize = 2;
inline constexpr std::size_t kReplyHeaderSize = 11;
inline constexpr std::size_t kDataOffset = kLengthSize + kReplyHeaderSize;

// No side waits longer for the other: a writer that died holding the lock must not stop
// a reader, nor a stuck reader the debugger.
inline constexpr std::chrono::milliseconds kLockLimit{100};

// The object names, with the suffix of J5_LCD_NAME_SUFFIX when it is set, so that test
// runs side by side (and beside a working debugger) never meet.
inline std::string withSuffix(const char* name) {
  const char* suffix = std::getenv("J5_LCD_NAME_SUFFIX");
  return suffix ? name + std::string(suffix) : name;
}
inline std::string memoryName() { return withSuffix("_MapName_LcdMinitor"); }
inline std::string lockName() { return withSuffix("_Mutex_LcdMinitor"); }

}  // namespace lcdimage
