// The code and data bytes of pass 2 with their fix-ups, gathered as the pairs of content
// and fix-up records that the object file carries: one contiguous run of one segment
// per content record, each fix-up at its position within that run.
#pragma once

#include <cstdint>
#include <vector>

#include "Value.h"

namespace kasmo {

struct Asm;

struct FixupEntry {
  std::uint16_t position = 0;
  std::uint8_t flags = 0;
  std::uint8_t relocOp = 0;
  std::uint8_t shift = 0;
  std::uint8_t type = 0;
  std::uint8_t baseKind = 0;
  std::uint16_t relocBase = 0;
  std::uint8_t physState = 0;
  std::uint8_t physSeg = 0;
  std::uint32_t value = 0;
  std::uint8_t usage = 0;  // the object file's usage code
};

struct LineEntry {
  std::uint16_t lineOffset = 0;  // from the record's base line, modulo 65536
  std::uint32_t address = 0;
};

struct ContentRecord {
  std::uint8_t physSeg = 0;
  std::uint32_t address = 0;
  std::uint16_t segment = 0;
  std::uint8_t usage = 0;  // the object file's usage code; bit 7: bytes of data directives
  std::vector<std::uint8_t> bytes;
  std::vector<FixupEntry> fixups;
  // The line record of the run (with /D).
  std::uint16_t fileNumber = 0;
  std::uint32_t baseLine = 0;
  std::vector<LineEntry> lines;
};

struct ContentState {
  bool open = false;
  bool dataMode = false;
  ContentRecord current;
  std::vector<ContentRecord> finished;
  std::uint8_t pendingFlags = 0;  // travel with the next fix-up entry
};

// The object file's usage code of an assembler usage type.
std::uint8_t objectUsage(std::uint32_t usage);

void contentEnd(Asm& a);
// Ends the pair when its records come near their size limits.
void contentCheck(Asm& a);
void contentDataMode(Asm& a, bool data);
void contentAppend(Asm& a, std::uint8_t byte);
// A fix-up entry at the current position for the value, with the pending flags.
void addFixup(Asm& a, const ExprValue& v, std::uint32_t shift, int type, int baseKind);

}  // namespace kasmo
