// Slots in the function's stack frame for variables that do not live in registers and for
// the temporaries that the register allocation spills. Offsets grow downwards from the
// frame base: a slot is named by the offset of its end, and operands address it with the
// negated offset. Every block's temporaries start again at the variables' mark, so blocks
// share one temporaries' area; compiler variables whose lifetimes do not overlap share slots.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

struct FrameState {
  std::uint16_t frame_size = 0;      // the function's frame, from its header
  std::uint16_t frame_top = 0;       // the running allocation offset
  std::uint16_t variable_mark = 0;   // the highest frame_top of variables' slots
  std::uint16_t temporary_mark = 0;  // the highest of temporaries' slots
};

// n bytes: aligned to even first when n > 1, the end rounded up to even when n >= 2.
std::uint16_t allocate_frame_bytes(Pass2& p, std::uint16_t n);
std::uint16_t allocate_variable_slot(Pass2& p, std::uint16_t n);
std::uint16_t allocate_temporary_slot(Pass2& p, std::uint16_t n);
// The variable's slot, made on first request (4 bytes for a far pointer).
std::uint16_t frame_offset_of_variable(Pass2& p, std::uint16_t v);

enum class FrameReset { ToFrameSize, ToVariables, ToHighest };
void reset_frame_top(Pass2& p, FrameReset to);
void reset_frame_top_to(Pass2& p, std::uint16_t value);

// First and last instruction numbers of every variable, in block order.
void compute_variable_lifetimes(Pass2& p);
// One slot for compiler variables whose lifetimes do not overlap.
void share_frame_slots(Pass2& p);

}  // namespace yorva
