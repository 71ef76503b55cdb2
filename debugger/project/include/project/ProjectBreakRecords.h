// The records of the project file that carry the break conditions (7), the EEPROM
// settings (28) and the trace-mode lists (34). Their values live in the target command
// layer: writing takes them from there (some read from the target, none while it runs);
// reading replaces the lists and, unless the read is deferred to the first break after a
// resumed start, sends the settings to the target.
#pragma once

#include <optional>

#include "project/ProjectFormat.h"
#include "project/ProjectWindowRecords.h"

class CNqBaseApp;

namespace project {

constexpr BYTE kBreakConditionRecord = 7;
constexpr BYTE kEepromRecord = 28;
constexpr BYTE kTraceModeRecord = 34;
constexpr DWORD kTraceCountLowest = 3;
constexpr DWORD kTraceCountHighest = 0x40000;

PayloadWriter EncodeBreakConditions(const CNqBaseApp& app);
// Record 28 is written only for a target with an EEPROM feature that is not running.
bool WritesEepromRecord(const CNqBaseApp& app);
PayloadWriter EncodeEeprom(const CNqBaseApp& app);
PayloadWriter EncodeTraceModes();

// Decodes record 7, 28 or 34 of the version; false (the refusal filled) for a damaged one.
bool DecodeBreakRecord(const Record& record, WORD version, RecordApply* apply, RecordRefusal* refusal);

// A tri-state setting (1 on, 0 off, -1 not available) as the file holds it (-1 as 2), and
// back; a byte the writer never writes gives nothing, and the setting stays as it is.
BYTE EncodeTriState(int value);
std::optional<int> DecodeTriState(BYTE stored);

}  // namespace project
