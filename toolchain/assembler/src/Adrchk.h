// Questions about the target's memory: which memory exists where, what kind of memory
// a data address denotes, whether an absolute address fits its usage type, how far an
// absolute segment may grow, and the checks the fix-up stage makes on operands. All
// answers come from the device's memory map and the ROM window choice.
#pragma once

#include <cstdint>
#include <optional>

#include "Value.h"

namespace kasmo {

struct Asm;

// An area found by a search, within one physical segment.
struct MemoryWindow {
  std::uint32_t startSeg = 0;
  std::uint32_t start = 0;
  std::uint32_t endSeg = 0;
  std::uint32_t end = 0;
};

enum class Memory { Code, Data, NvData, NvCode, RomInData, RamCode };

bool inSfrArea(const Asm& a, std::uint32_t offset);
bool inRomWindow(const Asm& a, std::uint32_t offset);
const MemoryWindow& lastWindow(const Asm& a);

// Whether any memory of the kind exists in the physical segment.
bool memoryExists(const Asm& a, Memory kind, std::uint32_t seg);

// Where the counter of a segment kind starts in a physical segment.
std::uint32_t initialLocation(const Asm& a, std::uint32_t usage, std::uint32_t seg);

// The usage type that an absolute data address denotes (bit: a bit address).
std::uint32_t dataAddressKind(Asm& a, const ExprValue& v, bool bit);

// Tests an absolute address against its usage type; true when it fits.
bool checkReallyUsage(Asm& a, const ExprValue& v);

// The area in which an absolute segment of the usage type starting at the address may grow.
std::optional<MemoryWindow> absoluteSegmentArea(Asm& a, std::uint32_t usage, std::uint32_t seg,
                                                std::uint32_t offset, bool ramResident);
// The end of that area in the usage type's units, or -1 (0xFFFFFFFF) when there is none.
std::uint32_t areaEnd(std::uint32_t usage, const std::optional<MemoryWindow>& area);
// The end of the area an overlay may be stored in; error 79 and 0 when there is none.
std::uint32_t overlayAreaEnd(Asm& a, std::uint32_t seg, std::uint32_t offset);

// Operand check bits.
constexpr std::uint32_t CK_HighByte = 0x1;
constexpr std::uint32_t CK_Usage = 0x20;
constexpr std::uint32_t CK_Sfr = 0x100;
constexpr std::uint32_t CK_BitAddress = 0x400;
constexpr std::uint32_t CK_CodeSegment = 0x1000;
constexpr std::uint32_t CK_DataSegment = 0x2000;

// Deferred-check flags.
constexpr std::uint32_t DF_HighByteLater = 0x01;
constexpr std::uint32_t DF_RomWriteLater = 0x20;
constexpr std::uint32_t DF_RomWindowLater = 0x80;

// Runs the checks on an operand with its access bits; returns the deferred-check flags.
std::uint32_t checkOperand(Asm& a, std::uint32_t checks, const ExprValue& v, std::uint32_t access);
// Whether data in code segment seg can be read through the ROM window (CHKDBDW).
bool romReadable(const Asm& a, std::uint32_t seg, std::uint32_t offset, bool word);

}  // namespace kasmo
