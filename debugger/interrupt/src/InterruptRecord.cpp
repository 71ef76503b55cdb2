/*
 * Packs the interrupt window's placement and its sources' settings into a byte vector, and unpacks
 * the same layout. The entries go through bytewise helpers, so their form depends neither on the
 * machine's byte order nor on the padding of the structure. Writer and reader have to name the
 * fields in the same order and widths, since the payload carries no tags.
 */
#include "interrupt/InterruptRecord.h"

#include "shell/ProjectRecord.h"

namespace {

constexpr std::size_t kPlacementBytes = 44;
constexpr int kMostSources = 64;

// Lowest byte first: 0x1234 in 4 bytes becomes 34 12 00 00, which take puts together again from
// the far end.
void put(std::vector<BYTE>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

uint64_t take(const BYTE* at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

}  // namespace

std::vector<BYTE> InterruptRecordPayload(const WINDOWPLACEMENT& placement, const INTERRUPTSETTING* settings, int count) {
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement);
  payload.push_back(static_cast<BYTE>(count));
  for (int i = 0; i < count; ++i) {
    const INTERRUPTSETTING& s = settings[i];
    for (uint32_t flag : {s.unused1, s.enabled, s.oneShotEnabled, s.randomEnabled, s.oneShotMode})
      payload.push_back(static_cast<BYTE>(flag));
    put(payload, s.oneShotAddress, 4);
    put(payload, s.oneShotCycles, 8);
    put(payload, s.smallestInterval, 8);
    put(payload, s.largestInterval, 8);
  }
  return payload;
}

bool ReadInterruptRecordPayload(const std::vector<BYTE>& payload, WINDOWPLACEMENT* placement,
                                INTERRUPTSETTING* settings, int* count) {
  if (payload.size() < kPlacementBytes + 1) return false;
  const int n = payload[kPlacementBytes];
  // Both size checks come before the first write, so a refused payload leaves the outputs
  // untouched; two entries need 44 + 1 + 66 = 111 bytes.
  if (n > kMostSources || payload.size() < kPlacementBytes + 1 + n * kInterruptEntryBytes) return false;
  std::array<LONG*, 11> fields = PlacementBlockFields(*placement);
  for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = static_cast<LONG>(take(&payload[i * 4], 4));
  for (int i = 0; i < n; ++i) {
    const BYTE* e = &payload[kPlacementBytes + 1 + i * kInterruptEntryBytes];
    INTERRUPTSETTING& s = settings[i];
    s.unused1 = e[0];
    s.enabled = e[1];
    s.oneShotEnabled = e[2];
    s.randomEnabled = e[3];
    s.oneShotMode = e[4];
    s.oneShotAddress = static_cast<uint32_t>(take(e + 5, 4));
    s.oneShotCycles = take(e + 9, 8);
    s.smallestInterval = take(e + 17, 8);
    s.largestInterval = take(e + 25, 8);
  }
  *count = n;
  return true;
}
