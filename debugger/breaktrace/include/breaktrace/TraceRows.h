// The texts of one trace record: the fixed columns that the trace window and the trace
// text file share (program counter, PSW with its flag digits and ELEVEL, RAM address,
// data), and the record's cycle kinds. The J5 core's records carry the interrupt cycle
// in the access byte and the first cycle of an instruction in the cycle byte; the W27
// core's carry both, and the data width, in their access-form byte.
#pragma once

#include <string>

#include "target/TargetResources.h"

bool IsInterruptCycle(const CTraceRecord& record, bool w27);
bool IsFirstCycle(const CTraceRecord& record, bool w27);

// PC, PSW, RAM address and data: 29 characters (J5) or 28 (W27) before the data column,
// 34 with it, for a one-digit segment.
std::string TraceFixedColumns(const CTraceRecord& record, bool w27);

// The probe column: "%02X" of the probe byte; "**" on the simulator, which has no probe
// (the trace window, the trace text file and the trace listing of a script show the same).
std::string TraceProbeText(const CTraceRecord& record, bool simulator);

// The trace window's row: the fixed columns and "%02X " of the probe.
std::string TraceWindowRow(const CTraceRecord& record, bool w27);
// The trace text file's row without its text column: the location, the fixed columns and
// the probe column followed by two blanks.
std::string TraceFileRow(DWORD location, const CTraceRecord& record, bool w27, bool simulator);

// The placeholder of a record that cannot be read.
inline constexpr const char* kUnreadableTraceRow = "-:----  -- -------  --:----  --   -- ";
inline constexpr const char* kInterruptCycleText = "Interrupt cycle";
