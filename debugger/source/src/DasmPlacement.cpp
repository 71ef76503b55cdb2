/*
 * Converts a disassembly window's placement to and from the byte payload of a project record. The
 * layout is fixed: a 44-byte window block, four 32-bit values, then one byte for each option, so
 * writer and reader must change together.
 */
#include "source/DasmPlacement.h"

#include <numeric>

#include "shell/ProjectRecord.h"

namespace {

constexpr std::size_t kBlockBytes = 44;

void appendLong(std::vector<BYTE>& out, LONG value) {
  // Low byte first; the cast to unsigned makes negative values shift cleanly, so -2 becomes FE FF
  // FF FF.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(static_cast<DWORD>(value) >> shift));
}

LONG longAt(const std::vector<BYTE>& in, std::size_t at) {
  DWORD value = 0;
  // Starts at the highest byte: 01 02 00 00 gives 0x201.
  for (int i = 3; i >= 0; --i) value = value << 8 | in[at + static_cast<std::size_t>(i)];
  return static_cast<LONG>(value);
}

}  // namespace

std::vector<BYTE> DasmRecordFields(CNqBaseApp::dasmWinPlacement p) {
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, p.wp);
  for (LONG value : {p.nTopWord, p.nCursorLine, p.nScrollPos, p.nPlacementIndex}) appendLong(payload, value);
  for (BYTE flag : {p.bShowAddress, p.bShowCode, p.bShowAttribute, p.bVectorAsData, p.nPcTraceMode,
                    p.bNoTraceOnForceBreak})
    payload.push_back(flag);
  return payload;
}

BOOL ReadDasmRecord(const std::vector<BYTE>& payload, WORD version, CNqBaseApp::dasmWinPlacement& p) {
  if (payload.size() != kDasmRecordPayload) return FALSE;
  // The bytes must add up to a multiple of 256: a sum of 512 passes, 513 is refused.
  if (std::accumulate(payload.begin(), payload.end(), 0u) % 256 != 0) return FALSE;
  CNqBaseApp::dasmWinPlacement read;
  std::size_t at = 0;
  for (LONG* field : PlacementBlockFields(read.wp)) {
    *field = longAt(payload, at);
    at += 4;
  }
  for (LONG* value : {&read.nTopWord, &read.nCursorLine, &read.nScrollPos, &read.nPlacementIndex}) {
    *value = longAt(payload, at);
    at += 4;
  }
  // Ties the literal offsets below to the block size.
  static_assert(kBlockBytes + 16 == 60);
  read.bShowAddress = payload[60];
  read.bShowCode = payload[61];
  read.bShowAttribute = payload[62];
  read.bVectorAsData = payload[63];
  // Older records get 0 for options they did not have: version 0x105 supplies the trace mode but
  // not the break flag.
  read.nPcTraceMode = version >= 0x102 ? payload[64] : 0;
  read.bNoTraceOnForceBreak = version >= 0x106 ? payload[65] : 0;
  // Assigned only here, so a refused record leaves the caller's placement as it was.
  p = read;
  return TRUE;
}
