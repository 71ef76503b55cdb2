// A small code image for the disassembly tests on the scripted emulator: executable code
// from 0 to 0x7FF, a data range from 0x800 to 0xFFF (readable, not executable), nothing
// mapped above; the code-memory end is 0xFFF. The words below are laid out so that one-
// and two-word instructions, an invalid word and data words alternate, with a public
// label, and a local label that shares its value with a public one.
#pragma once

#include <vector>

#include "CodeMemoryBench.h"
#include "resources/VexoResourceSet.h"
#include "source/DasmDoc.h"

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

struct DasmBench : CodeMemoryBench {
  DWORD savedCodeEnd = g_dwCodeEnd;
  CVexoResourceSet resources{StringLanguage::English};

  DasmBench()
      : CodeMemoryBench(CodeMemorySetup{{{0, 0x7FF, MAP_USER_CODE}, {kDataStart, kCodeEnd, MAP_USER_DATA}}}) {
    AfxSetResourceSet(&resources);
    g_dwCodeEnd = kCodeEnd;
    std::vector<BYTE> bytes;
    for (DWORD a = 0; a <= kCodeEnd; a += 2) bytes.insert(bytes.end(), {static_cast<BYTE>(kNop), static_cast<BYTE>(kNop >> 8)});
    for (const Word& w : Image()) {
      bytes[w.address] = static_cast<BYTE>(w.value);
      bytes[w.address + 1] = static_cast<BYTE>(w.value >> 8);
    }
    put(0, bytes);
    app().m_pCodeMem = &mem;
    CAsmDbgInfo& store = app().m_DbgInfo;
    store.m_maxAddress = 0xFFFFFF;
    store.startDbgInfo();
    store.startUnit("call");
    store.setContent(0x0000, 0x07FF);
    addSymbol(&CAsmDbgInfo::setLocalSym, "loop", 0x000A);
    store.endUnit();
    addSymbol(&CAsmDbgInfo::setPubSym, "_main", 0x0004);
    addSymbol(&CAsmDbgInfo::setPubSym, "_loop_public", 0x000A);
    store.endDbgInfo();
  }
  ~DasmBench() {
    app().m_pCodeMem = nullptr;
    g_dwCodeEnd = savedCodeEnd;
    AfxSetResourceSet(nullptr);
  }
  void addSymbol(BOOL (CAsmDbgInfo::*set)(const symInfo&), const char* name, DWORD value) {
    symInfo sym;
    sym.type = SYM_CODE;
    sym.value = value;
    sym.name = name;
    (app().m_DbgInfo.*set)(sym);
  }
};

}  // namespace dasm
