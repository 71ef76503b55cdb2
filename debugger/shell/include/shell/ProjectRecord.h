// Records of the debugger's project file as the windows write them: a type byte, the
// 16-bit little-endian length of the payload, and the payload, whose last byte (the
// checksum) makes the 8-bit sum of the payload 0. A window's record opens with its
// frame's placement, eleven 32-bit values in the debugger's own order, which the
// settings profile keeps as well.
#pragma once

#include <array>
#include <ostream>
#include <vector>

#include "platform/ui/WinTypes.h"

class CFrameWnd;

// The placement's fields in the stored order: length, flags, show command, maximised x
// and y, minimised x and y, left, right, top, bottom.
std::array<LONG*, 11> PlacementBlockFields(WINDOWPLACEMENT& placement);

void AppendPlacementBlock(std::vector<BYTE>& payload, WINDOWPLACEMENT placement);
// The block read back from the payload at the offset (the caller checked its length).
WINDOWPLACEMENT ReadPlacementBlock(const std::vector<BYTE>& payload, std::size_t at);
// One 32-bit little-endian value.
void AppendRecordLong(std::vector<BYTE>& payload, DWORD value);
LONG ReadRecordLong(const std::vector<BYTE>& payload, std::size_t at);

// Frames the payload, its checksum added; false when the stream failed.
bool WriteProjectRecord(std::ostream& out, BYTE type, std::vector<BYTE> payload);

// A window's record: its frame's placement, then the bytes after it. Nothing is written
// for a frame without a window.
void WriteFrameRecord(std::ostream& out, BYTE type, const CFrameWnd* frame, const std::vector<BYTE>& after = {});

// The placement at the head of a record's body (the payload with its check byte); FALSE
// when the check byte is wrong.
BOOL ReadPlacementBody(const std::vector<BYTE>& body, WINDOWPLACEMENT* placement);
