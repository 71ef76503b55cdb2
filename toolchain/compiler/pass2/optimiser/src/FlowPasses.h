// The function-wide passes over the target list that stand on its blocks: the blocks cut
// afresh from the list once earlier passes have moved and removed branches, the removal
// of blocks that no entry reaches and of instructions whose results nothing needs, the
// clean-up of line and label markers around what is left, and the merging of push, pop,
// move and stack-adjust pairs inside each block.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;
struct TargetInsn;

struct FlowLabel {
  std::uint16_t block = 0;
  bool referenced = false;  // a branch names it
  bool is_public = false;
};

struct FlowState {
  std::unordered_map<std::string, FlowLabel> labels;
  // The file's public names: a named label among them is reached from outside.
  std::set<std::string> public_names;
  // Per block number: the registers live at its end, from the last dead-instruction run.
  std::vector<RegisterMask> live_out;
};

void rebuild_flow_graph(Pass2& p);
void remove_unreachable_code(Pass2& p);
void remove_dead_instructions(Pass2& p);
void remove_redundant_markers(Pass2& p);
// The registers live at the end of each block, by block number, solved over the blocks.
std::vector<RegisterMask> solve_block_live_out(Pass2& p);
// A rule tried on each real record of each block, with `live` filled for the block (its end
// marker `last`, the registers live there `live_out`); true when it changed the block, which
// is walked again.
using BlockRewrite = bool (*)(Pass2& p, TargetInsn* r, const TargetInsn* last, RegisterMask live_out);
void rewrite_with_liveness(Pass2& p, BlockRewrite rule);
void combine_per_block(Pass2& p);

// The layout order's blocks.
std::vector<std::uint16_t> blocks_in_layout(Pass2& p);
// The predecessors of a block, as block numbers.
std::vector<std::uint16_t> block_predecessors(Pass2& p, std::uint16_t block);
std::vector<std::uint16_t> block_successors(Pass2& p, std::uint16_t block);

}  // namespace yorva
