// A small code image for the disassembly tests: executable code from 0 to 0x7FF, a data
// range from 0x800 to 0xFFF (readable, not executable), nothing mapped above; the
// code-memory end is 0xFFF. One- and two-word instructions, an invalid word and data
// words alternate, with a public label, and a local label that shares its value with a
// public one.
#pragma once

#include <vector>

#include "ambrel/CAsmDbgInfo.h"
#include "target/AddressRanges.h"

namespace dasm {

constexpr WORD kNop = 0xFE8F;        // NOP
constexpr WORD kLoadNear = 0x9012;   // L ER0,near <next word>H: two words
constexpr WORD kInvalid = 0xE701;    // no instruction
constexpr WORD kMove = 0xE040;       // MOV ER0,#-40H
constexpr DWORD kDataStart = 0x800;
constexpr DWORD kCodeEnd = 0xFFF;

// (address, word) pairs of the image; every other word of code memory is a NOP.
struct Word {
  DWORD address;
  WORD value;
};
inline const std::vector<Word>& Image() {
  static const std::vector<Word> image = {
      {0x0000, kNop},      {0x0002, kNop},      {0x0004, kLoadNear}, {0x0006, 0x1234}, {0x0008, kInvalid},
      {0x000A, kMove},     {0x000C, kLoadNear}, {0x000E, 0x0020},    {0x0010, kNop},   {0x0100, kNop},
      {0x0102, kLoadNear}, {0x0104, 0x0040},    {0x0800, 0xABCD},    {0x0802, 0x1234}, {0x0804, kLoadNear},
      {0x0806, 0x0008},
  };
  return image;
}

// The image's bytes, low byte first.
inline std::vector<BYTE> ImageBytes() {
  std::vector<BYTE> bytes;
  for (DWORD a = 0; a <= kCodeEnd; a += 2) bytes.insert(bytes.end(), {static_cast<BYTE>(kNop), static_cast<BYTE>(kNop >> 8)});
  for (const Word& w : Image()) {
    bytes[w.address] = static_cast<BYTE>(w.value);
    bytes[w.address + 1] = static_cast<BYTE>(w.value >> 8);
  }
  return bytes;
}

inline void AddSymbol(CAsmDbgInfo& store, BOOL (CAsmDbgInfo::*set)(const symInfo&), const char* name, DWORD value) {
  symInfo sym;
  sym.type = SYM_CODE;
  sym.value = value;
  sym.name = name;
  (store.*set)(sym);
}

// The labels of the image: the local "loop" of unit "call" and two publics.
inline void AddImageSymbols(CAsmDbgInfo& store) {
  store.m_maxAddress = 0xFFFFFF;
  store.startDbgInfo();
  store.startUnit("call");
  store.setContent(0x0000, 0x07FF);
  AddSymbol(store, &CAsmDbgInfo::setLocalSym, "loop", 0x000A);
  store.endUnit();
  AddSymbol(store, &CAsmDbgInfo::setPubSym, "_main", 0x0004);
  AddSymbol(store, &CAsmDbgInfo::setPubSym, "_loop_public", 0x000A);
  store.endDbgInfo();
}

}  // namespace dasm
