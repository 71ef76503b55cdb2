// Grisk: the debug plug-in. One debug state per process, from loading to unloading.
#include "grisk/DebugState.h"
#include "simulator/DbgApi.h"

namespace {

grisk::CDebugState g_state;

// The getters that only copy a value out.
template <typename T>
int32_t report(T* out, T value) {
  // Both arguments must have exactly the same T, or the template does not deduce: a uint16_t
  // pointer needs a uint16_t value.
  if (!out) return -1;
  *out = value;
  return 0;
}

}  // namespace

extern "C" {

int32_t dbgApi_SetIEVal(uint32_t address, uint32_t byte) {
  // Only the low byte is passed on as the mark: 0x101 arrives as 0x01.
  return g_state.marks().SetByte(address, static_cast<uint8_t>(byte));
}

int32_t dbgApi_GetIEVal(uint32_t address, uint8_t* byte) {
  // The pointer is tested first because GetByte() takes a reference to its target.
  return byte ? g_state.marks().GetByte(address, *byte) : -1;
}

int32_t dbgApi_SetIEWordVal(uint32_t address, uint32_t word) {
  return g_state.marks().SetWord(address, static_cast<uint16_t>(word));
}

int32_t dbgApi_GetIEWordVal(uint32_t address, uint16_t* word) {
  return word ? g_state.marks().GetWord(address, *word) : -1;
}

int32_t dbgApi_SetIERange(uint32_t first, uint32_t last) { return g_state.marks().SetRange(first, last); }

int32_t dbgApi_GetIERange(uint32_t* first, uint32_t* last) {
  if (!first || !last) return -1;
  g_state.marks().GetRange(*first, *last);
  return 0;
}

// This read also sets the count back to 0; dbgApi_GetIECount reads it without that effect.
int32_t dbgApi_GetIEIncCount(uint32_t* count) { return g_state.GetIEIncCount(count); }

int32_t dbgApi_SetIECount(uint32_t count) {
  g_state.SetIECount(count);
  return 0;
}

int32_t dbgApi_GetIECount(uint32_t* count) { return g_state.GetIECount(count); }

int32_t dbgApi_WriteTraceMemory(uint32_t position, uint16_t count, uint16_t* written, const TRMEM* records) {
  // The start slot is the caller's, not the ring's own position. To append, pass the position that
  // dbgApi_GetTracePointer reports; the write then moves it past the last record.
  return g_state.trace().Write(position, count, written, records);
}

int32_t dbgApi_ReadTraceMemory(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records) {
  // The number in read can be smaller than count, even when the result is 0.
  return g_state.trace().Read(first, count, read, records);
}

int32_t dbgApi_GetTracePointer(uint32_t* position, uint8_t* wrapped) {
  // The position needs the flag to be understood: before a wrap it is the number of records, after
  // one it is the slot of the oldest record.
  if (!position || !wrapped) return -1;
  *position = g_state.trace().position();
  *wrapped = g_state.trace().wrapped();
  return 0;
}

int32_t dbgApi_SetTraceCountBP(uint32_t count) {
  g_state.SetTraceCountBP(count);
  return 0;
}

int32_t dbgApi_SetTraceCountBP_update(uint32_t count) {
  // Leaves the setting made by dbgApi_SetTraceCountBP as it was.
  g_state.SetTraceCountBPUpdate(count);
  return 0;
}

int32_t dbgApi_GetTraceCountBP(uint32_t* count) { return report(count, g_state.traceCount()); }

int32_t dbgApi_GetTraceCountBP_update(uint32_t* count) { return report(count, g_state.traceCount()); }

// The number in found counts from the oldest record, so it can go straight to
// dbgApi_ReadTraceMemory as first.
int32_t dbgApi_SearchTraceMemory(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask,
                                 uint32_t occurrence, uint32_t* found) {
  return g_state.trace().Search(direction, field, value, mask, occurrence, found);
}

int32_t dbgApi_ClearTracePointer(void) {
  g_state.trace().Clear();
  return 0;
}

int32_t dbgApi_GetCycleCounter(int64_t* cycles, uint8_t* overflow) {
  // With either pointer null nothing is written to the other one, and the result is still 0.
  g_state.GetCycleCounter(cycles, overflow);
  return 0;
}

int32_t dbgApi_SetCycleCounter(uint32_t low, uint32_t high) {
  // Also clears the overflow flag, so a new count starts without the mark of an earlier wrap.
  g_state.SetCycleCounter(low, high);
  return 0;
}

int32_t dbgApi_IncCycleCounter(uint32_t low, uint32_t high) {
  g_state.IncCycleCounter(low, high);
  return 0;
}

int32_t dbgApi_SetBreakStatus(uint32_t status) {
  g_state.breakStatus = status;
  return 0;
}

int32_t dbgApi_GetBreakStatus(uint32_t* status) { return report(status, g_state.breakStatus); }

int32_t dbgApi_SetBreakCondition(uint16_t condition) {
  g_state.breakCondition = condition;
  return 0;
}

int32_t dbgApi_GetBreakCondition(uint16_t* condition) { return report(condition, g_state.breakCondition); }

// The structure comes by value, so the caller may change its own afterwards without effect on the
// stored parameters.
int32_t dbgApi_SetBreakParam(BRKPARAM param) {
  g_state.SetBreakParam(param);
  return 0;
}

// Fills the named fields only; reserved bytes in the caller's structure keep what they held.
int32_t dbgApi_GetBreakParam(BRKPARAM* param) { return g_state.GetBreakParam(param); }

}  // extern "C"
