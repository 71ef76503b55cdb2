// The blocks of static data that the first pass wrote in the intermediate file: at a
// block's end its lines are copied, whole and unchanged, into the data stream after the
// line of its segment (a standard segment by the block's keyword, a user segment or an
// absolute one by the block's name).
#pragma once

namespace yorva {

struct Pass2;

// At the reduction of a whole block; the block's offsets are in p.writer.block.
void finish_data_block(Pass2& p);

}  // namespace yorva
