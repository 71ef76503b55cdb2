// The text of one function: its segment line, label, prologue (stack probe, saved
// registers, frame pointer and frame), one line per instruction of the target list, the
// epilogue at every return, and the completion of its debug directive and stack record.
// The facts it reads are p.writer.function (WriterState.h), which the FUNCTION statement,
// the code selection and the target passes fill before `EmitFunction`.
#pragma once

#include <cstdint>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;

// The register-save record from the function's register mask (the register-usage pass
// calls it; so may tests and code selection).
void SetSaveMask(Pass2& p, RegisterMask mask);
// Prints the current function into its stream.
void EmitFunction(Pass2& p);
// The epilogue, printed for each return of the list.
void EmitEpilogue(Pass2& p);
// Every per-function fact back to its start, for the next function.
void reset_function_facts(Pass2& p);

bool is_main_function(const Pass2& p);
bool is_interrupt_function(const Pass2& p);
std::uint16_t ReturnAddressSize(const Pass2& p);
// Whether the stack probe is printed: the mark is set and the function needs stack.
bool probe_printed(const Pass2& p);
// Bytes added to frame-relative displacements of arguments for what the prologue pushed.
std::uint16_t FrameCorrection(const Pass2& p);
// What the register push routine adds on the stack, 0 outside that mode.
std::uint16_t PushRoutineCorrection(const Pass2& p);

}  // namespace yorva
