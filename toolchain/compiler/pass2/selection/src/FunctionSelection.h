// Code selection of one function: block after block in layout order, each instruction of
// a block parsed by the instruction matcher between the block's two markers, a line record
// wherever the source position changes, and the block's registers bound right after its
// code is selected. Afterwards the frame is settled so that it covers every slot given out.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;
struct StatementItem;

void select_blocks(Pass2& p);
// A marker of a block's start or end in the target list.
std::uint16_t new_block_marker(Pass2& p);
void emit_line_marker(Pass2& p, const StatementItem& item);
// The frame covers the variables' and the temporaries' slots, whatever their sizes.
void settle_frame_size(Pass2& p);
// Whether an instruction addresses the frame below its base.
void scan_negative_displacements(Pass2& p);
bool negative_displacement_found(const Pass2& p);

}  // namespace yorva
