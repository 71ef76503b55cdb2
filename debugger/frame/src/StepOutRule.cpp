/*
 * Decides from attribute bits, a function's record and the program counter where the return
 * address stands, and whether Step out is offered. Nothing here reads the target: the caller
 * gathers the facts first. The exception bit outranks the frame bit in both decisions, and both
 * use the same block test.
 */
#include "frame/StepOutRule.h"

namespace {

constexpr DWORD kNoFrameSlot = 0xFFFFFFFF;

// Whether the program counter lies in the function's outermost block; empty when the
// record has no such block.
std::optional<bool> inOutermostBlock(const StepOutRecord& record, DWORD pc) {
  if (!record.outermostBlock) return std::nullopt;
  // Both ends count: for a block from 0x100 to 0x11F, 0x11F is inside and 0x120 outside.
  return record.outermostBlock->first <= pc && pc <= record.outermostBlock->second;
}

bool atExceptionLevel(const std::optional<int>& level) { return level && (*level == 1 || *level == 2); }

}  // namespace

ReturnSource ChooseReturnSource(BYTE attributes, const std::optional<StepOutRecord>& record, DWORD pc) {
  const bool exception = attributes & FUNC_ATTR_EXCEPTION_RETURN;
  if (!exception && !(attributes & FUNC_ATTR_FRAME_RETURN)) return ReturnSource::Link;
  if (!record) return ReturnSource::None;
  // Tested before the block, so such a function needs no outermost block in its record.
  if (exception && record->retOffset == kNoFrameSlot) return ReturnSource::Exception;
  const std::optional<bool> inBlock = inOutermostBlock(*record, pc);
  if (!inBlock) return ReturnSource::None;
  const ReturnSource outside = exception ? ReturnSource::Exception : ReturnSource::Link;
  // A frame that keeps no return address has none to read: the link register holds it.
  if (*inBlock && record->retOffset == kNoFrameSlot) return outside;
  return *inBlock ? ReturnSource::Frame : outside;
}

bool StepOutOffered(const StepOutFacts& facts) {
  if (!facts.functionFound || !(facts.attributes & FUNC_ATTR_STEP_OUT)) return false;
  if (facts.attributes & FUNC_ATTR_EXCEPTION_RETURN) {
    if (!facts.record) return false;
    if (facts.record->retOffset == kNoFrameSlot) return atExceptionLevel(facts.exceptionLevel);
    if (!facts.firstAddressOfLine) return false;
    const std::optional<bool> inBlock = inOutermostBlock(*facts.record, facts.pc);
    if (!inBlock) return false;
    // Inside the block the frame supplies the address at any level; outside it, only levels 1 and
    // 2 have a return register to read.
    return *inBlock || atExceptionLevel(facts.exceptionLevel);
  }
  if (facts.name == "main") return false;
  if (facts.attributes & FUNC_ATTR_FRAME_RETURN) return facts.firstAddressOfLine;
  return true;
}
