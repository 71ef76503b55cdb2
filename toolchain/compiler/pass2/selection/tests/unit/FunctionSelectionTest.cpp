// The steps of a function's selection around the matcher: line records and the frame.
#include "FrameSlots.h"
#include "FunctionSelection.h"
#include "SelectionContext.h"

namespace {

using namespace yorva;

// One line record per change of source position; position 0 is no position.
TEST(FunctionSelection, LineRecordsFollowTheSourcePosition) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  for (std::uint32_t position : {5u, 5u, 0u, 7u, 7u, 5u}) {
    StatementItem item{};
    item.mark = position;
    emit_line_marker(ctx.p, item);
  }
  EXPECT_EQ(ctx.dump(), "line 5\nline 7\nline 5\n");
}

// The settled frame holds the locals and every temporary slot, however few bytes the
// temporaries take.
TEST(FunctionSelection, TheFrameCoversEverySlot) {
  for (std::uint16_t temporaries : {2, 4, 6}) {
    SCOPED_TRACE(temporaries);
    yorva_test::SelectionContext ctx;
    ctx.p.frame.frame_size = 4;
    ctx.start_registers();
    reset_frame_top(ctx.p, FrameReset::ToVariables);
    const std::uint16_t end = allocate_temporary_slot(ctx.p, temporaries);
    settle_frame_size(ctx.p);
    EXPECT_EQ(end, 4 + temporaries);
    EXPECT_EQ(ctx.p.frame.frame_size, 4 + temporaries);
  }
}

}  // namespace
