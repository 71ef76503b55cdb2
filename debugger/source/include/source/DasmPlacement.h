// The disassembly window's placement as the project file keeps it (record 13): the
// frame's placement block, the top word, cursor line, scroll position and placement
// index as 32-bit little-endian values, then six flag bytes; the record's framing adds
// the checksum that makes the 67 payload bytes sum to 0.
#pragma once

#include <cstddef>
#include <vector>

#include "shell/NqBaseApp.h"

constexpr BYTE kDasmRecordType = 13;
constexpr std::size_t kDasmRecordPayload = 67;

// The 66 payload bytes before the checksum.
std::vector<BYTE> DasmRecordFields(CNqBaseApp::dasmWinPlacement placement);

// The placement from a record's payload (checksum included) of a project file of the
// version: the trace-mode byte counts from 0x102 on, the no-trace byte from 0x106 on,
// 0 before. FALSE for a payload of another length or a wrong checksum.
BOOL ReadDasmRecord(const std::vector<BYTE>& payload, WORD version, CNqBaseApp::dasmWinPlacement& placement);
