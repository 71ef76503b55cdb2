// The debugger's disassembler: the instruction decoder on the assembler-level debug
// information of the loaded program, reading its code words through the application's
// memory access objects (the code memory object below 0x10000, general memory above),
// so that every word passes their map checks and caches.
#pragma once

#include "tavika/CTavika.h"

class CDasmVexo : public CTavika {
 public:
  explicit CDasmVexo(CAsmDbgInfo* store) : CTavika(store) {}
  // The little-endian word at the linear address; 0 (the word undefined) when either
  // byte cannot be read.
  BOOL ReadCodeWord(DWORD address, WORD* word) override;

  // One line back: 4 bytes when the word 4 bytes back is a two-word instruction, else 2;
  // 0 below address 2 (the address stays). Decoding alone cannot find instruction starts
  // backwards, so a longer instruction before the address is missed.
  int StepBackward(DWORD& address);
  // One instruction forward: its length in bytes, 2 for a word that does not decode and
  // always 2 from address 0 (a data word).
  WORD StepForward(DWORD& address);

  // The label a disassembly line shows for a linear address: "unit::name: " for a local
  // code symbol, "name: " for a public, user, segment or common, or reserved one (the
  // first search that finds one wins), else two spaces.
  static CString SymbolLabel(CAsmDbgInfo& store, DWORD linear);
};
