/*
 * Supplies the visitor policy's functions that need the full Pass2 type, reading blocks by
 * position through the block order table.
 */
#include "StatementVisits.h"

#include "Pass2.h"

namespace yorva {

std::uint16_t SecondPassVisits::block_count(Pass2& p) { return yorva::block_count(p); }
std::uint16_t SecondPassVisits::block_at(Pass2& p, std::uint16_t position) { return p.tables.block_order.blocks[position]; }
void SecondPassVisits::start_operator_walk(Pass2& p) { p.dataflow.first_change = 0; }

}  // namespace yorva
