// Record 32 of the project file, the interrupt window: its frame's placement, then one
// entry of 33 bytes per interrupt source (the flags' low bytes, the once address and
// cycles, the repeat interval) and the checksum.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/WinTypes.h"
#include "simulator/SimRecords.h"

constexpr BYTE kInterruptRecordType = 32;
constexpr std::size_t kInterruptEntryBytes = 33;

// The payload without its checksum.
std::vector<BYTE> InterruptRecordPayload(const WINDOWPLACEMENT& placement, const INTERRUPTSETTING* settings, int count);
// The payload's entries read back (the placement block first, the checksum not looked
// at); false when the payload is shorter than its count says or names more than 64.
bool ReadInterruptRecordPayload(const std::vector<BYTE>& payload, WINDOWPLACEMENT* placement,
                                INTERRUPTSETTING* settings, int* count);
