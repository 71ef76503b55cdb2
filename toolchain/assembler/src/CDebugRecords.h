// The record side of the C debug directives: buffers, continuation and the C group of
// the object file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CDebug.h"

namespace kasmo {

struct Asm;

// Little-endian entry and header bytes.
struct CBytes {
  std::vector<std::uint8_t> b;
  void byte(std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v)); }
  void word(std::uint32_t v);
  void dword(std::uint32_t v);
  void name(const std::string& text);
  void bytes(const std::vector<std::uint8_t>& v);
};

// Writes the record when it holds entries; the header stays for a continuation.
void cWriteRecord(Asm& a, CRecord& r);
// Writes what the record holds, then starts it again with a new header.
void cBeginRecord(Asm& a, CRecord& r, std::vector<std::uint8_t> header);
// Appends an entry, writing and continuing the record first when it would not fit.
void cAddEntry(Asm& a, CRecord& r, std::vector<std::uint8_t> entry);
// Writes the pending line record (dropping a last line that no code followed).
void cFlushLines(Asm& a);
void finishCDebugRecords(Asm& a);

}  // namespace kasmo
