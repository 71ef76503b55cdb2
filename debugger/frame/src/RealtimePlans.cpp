// The block and chunk plans of the real-time RAM sampling and the LCD picture.
#include <algorithm>
#include <cstring>

#include "frame/RealtimeSampling.h"

RealtimeBlock PlanRealtimeBlock(DWORD position, const DATARANGE& area) {
  // The area lies in one segment; a range that runs backwards is read as its start.
  const DWORD first = std::min<DWORD>(area.start.GetLinear(), 0xFFFF);
  const DWORD last = std::clamp<DWORD>(area.end.GetLinear(), first, 0xFFFF);
  RealtimeBlock block;
  // A position left from another area (or none yet) starts the pass afresh.
  if (position == 0 || position < first || position > last) position = first;
  block.start = position & 0xFFFF;
  const bool lastBlock = position + kRealtimeBlockBytes > last;
  block.length = static_cast<WORD>(lastBlock ? last - position + 1 : kRealtimeBlockBytes);
  block.next = lastBlock ? first : position + kRealtimeBlockBytes;
  return block;
}

WORD LcdDataSize(WORD info0, WORD info1) {
  if (info0 == 0 || info1 == 0) return 0;
  return static_cast<WORD>(info0 <= 16 ? info1 * 2 : info1 * 4);
}

std::vector<LcdChunk> PlanLcdChunks(WORD n) {
  std::vector<LcdChunk> chunks;
  for (DWORD offset = 0; offset < n; offset += kLcdChunkBytes)
    chunks.push_back({static_cast<WORD>(offset), static_cast<WORD>(std::min<DWORD>(kLcdChunkBytes, n - offset))});
  return chunks;
}

void PlaceLcdChunk(std::vector<BYTE>& image, WORD n, const LcdChunk& chunk, const BYTE* reply, WORD returned) {
  const std::size_t end = std::min(image.size(), kLcdDataOffset + n);
  auto copy = [&](std::size_t to, const BYTE* from, std::size_t count) {
    if (to < end) std::memcpy(image.data() + to, from, std::min(count, end - to));
  };
  const std::size_t data = std::min(returned, chunk.length);
  if (chunk.offset == 0) {
    const BYTE length[2] = {static_cast<BYTE>(n), static_cast<BYTE>(n >> 8)};
    copy(0, length, 2);
    copy(2, reply, kLcdInfoBlockBytes);
  }
  copy(kLcdDataOffset + chunk.offset, reply + kLcdInfoBlockBytes, data);
}
