// The plans of the frame's two live images while the newer emulators run: the real-time
// RAM area read block by block into the application's image, and the LCD picture read
// in chunks into the layout the LCD reader expects. Pure functions of their arguments:
// the frame's sampler and publisher (RealtimeSampling.cpp, LcdMonitor.cpp) do the reads.
#pragma once

#include <cstddef>
#include <vector>

#include "target/TargetAddress.h"

// A sampling pass reads the area in blocks of this many bytes.
constexpr DWORD kRealtimeBlockBytes = 0x400;

struct RealtimeBlock {
  DWORD start = 0;   // offset in the monitored segment
  WORD length = 0;
  DWORD next = 0;    // where the next block starts: after this one, or the area's start
};

// The block at the sampling position (0, or a position outside the area: the area's
// start) of the area, whose start and end are offsets in the monitored segment.
RealtimeBlock PlanRealtimeBlock(DWORD position, const DATARANGE& area);

// The LCD picture's layout in the shared memory: N at 0 (16-bit little-endian), the
// emulator's 11-byte information block at 2, data byte i at 13 + i.
constexpr std::size_t kLcdImageBytes = 0x10000;
constexpr std::size_t kLcdInfoBlockBytes = 11;
constexpr std::size_t kLcdDataOffset = 2 + kLcdInfoBlockBytes;
constexpr WORD kLcdChunkBytes = 0x400;
// The most data bytes that fit behind the header.
constexpr WORD kLcdMaxDataBytes = static_cast<WORD>(kLcdImageBytes - kLcdDataOffset);

// The picture's data bytes from the emulator's two LCD values: twice the second when the
// first is at most 16, else four times, in 16 bits; 0 when either is 0.
WORD LcdDataSize(WORD info0, WORD info1);

struct LcdChunk {
  WORD offset = 0;
  WORD length = 0;
};
// The reads of a picture of n data bytes: chunks of at most 1,024 bytes from offset 0.
std::vector<LcdChunk> PlanLcdChunks(WORD n);

// One chunk's reply placed into the picture of n data bytes: the reply holds the
// information block and then `returned` data bytes (no more than the chunk asked for
// are taken). The first chunk also writes N and the information block. Nothing is
// written past the picture.
void PlaceLcdChunk(std::vector<BYTE>& image, WORD n, const LcdChunk& chunk, const BYTE* reply, WORD returned);
