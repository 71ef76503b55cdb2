// The exported functions. Each is one call of `call` with its busy rule and the engine
// member it reaches; `call` takes the lock, applies the rule, publishes whether the run
// goes on for the break checks that do without the lock, and turns any exception into -1
// after the lock has been given back.
#include <chrono>

#include "SivroApp.h"

namespace {

// One deadline covers both the queue inside the process and the file lock across processes. As a
// burst lasts far less than this, running out of it means that some holder has kept the lock for
// seconds.
constexpr std::chrono::milliseconds kLockLimit(3000);
// kRefused lets a call through only in run state 0, so it is turned away both during a run (1) and
// while a run is ending (2). kServed runs the call in any state, between two bursts.
enum class Busy { kRefused, kServed };

// The lock held to the end of the scope; before it is given back, whatever the call did
// is published for the break checks without the lock.
class PublishingHold {
 public:
  // The lock must have been taken already: the constructor waits for nothing, it only takes over
  // the duty to give the lock back.
  explicit PublishingHold(SivroState& s) : m_state(s), m_hold(s.lock) {}
  // A destructor's body runs before the members are destroyed, so the state is published while
  // m_hold still has the lock. Published after the release, it could overwrite the newer state of
  // the next holder.
  ~PublishingHold() { m_state.PublishRunGoing(); }
  PublishingHold(const PublishingHold&) = delete;
  PublishingHold& operator=(const PublishingHold&) = delete;

 private:
  SivroState& m_state;
  SharedLockHold m_hold;
};

// The body's result is computed before the hold is destroyed, so the lock is given back after the
// work and before the caller sees the result. When something throws, unwinding destroys the hold
// first and the handler then runs without the lock. Being noexcept, it lets nothing escape into
// the caller of the exported function.
template <typename Body>
int32_t call(Busy rule, Body&& body) noexcept {
  try {
    SivroState& s = theApp().state();
    // On a timeout the hold does not exist yet, so a lock that was never taken is not released.
    if (!s.lock.Wait(kLockLimit)) return sim::kSimLockTimeout;
    PublishingHold hold(s);
    // Tested with the lock held, so that no run can start between this test and the body. The
    // call-back of a running program comes without the lock and may call in here, but a kRefused
    // function then still answers kSimBusy.
    if (rule == Busy::kRefused && s.RunState() != 0) return sim::kSimBusy;
    return body(s);
  } catch (...) {
    return sim::kSimFailed;
  }
}

// Engine members called with the state's engine.
#define ENGINE(rule, expression) call(rule, [&](SivroState& s) -> int32_t { return s.engine.expression; })

// A start: the engine member prepares the run, then the run thread starts whatever its
// result (-2 included), which is what the caller gets; without a memory plug-in with its
// memory there is nothing to run, and nothing starts.
template <typename Prepare>
int32_t startRun(Prepare&& prepare) {
  // The lock is held from the preparation until the thread has been started. The new thread first
  // waits for this same lock, so it runs no cycle before this call has returned its result and let
  // go.
  return call(Busy::kRefused, [&](SivroState& s) -> int32_t {
    // Tested before prepare, so that a refused start leaves the engine as it was.
    if (!s.engine.HasMemory()) return sim::kSimNoEntryPoint;
    const int32_t result = prepare(s.engine);
    const int32_t started = theApp().StartRun();
    // A thread that could not be started outweighs the engine's answer. With prepare giving -2 and
    // StartRun giving kSimOk the caller gets -2 although the run is on; with StartRun giving
    // kSimBusy it gets kSimBusy.
    return started != sim::kSimOk ? started : result;
  });
}

// A break check's result from the flag and the run state.
int32_t breakResult(SivroState& s, int32_t result, uint8_t hit) {
  // Only two pairs pass the engine's result on: state 1 with hit 0 (still running) and state 0
  // with hit 1 (ended at a break). State 2 with hit 1 is a break whose thread has not finished
  // yet: it gives kSimBusy, and a later check finds state 0. The outputs have been handed to the
  // engine by then, so kSimBusy does not mean that they are untouched.
  const uint8_t state = s.RunState();
  if ((state != 1 && hit == 0) || (state != 0 && hit == 1)) return sim::kSimBusy;
  return result;
}

// A break check that the published run state answers without the lock: running, no break
// (the outputs other than the flag untouched). Outputs missing are the engine's to refuse.
bool answeredRunning(uint8_t* hit, const uint32_t* first, const uint32_t* second, const uint32_t* status) {
  // The pointers are tested first, as hit is written below. The published state counts only while
  // the run thread has not ended and no other process was seen using the lock; otherwise the check
  // goes through the lock.
  if (!hit || !first || !second || !status || !theApp().state().RunKnownGoing()) return false;
  *hit = 0;
  return true;
}

}  // namespace

int32_t SetCodeMemorySize(uint32_t first, uint32_t last) { return ENGINE(Busy::kRefused, m_SetCodeMemorySize(first, last)); }
int32_t SetDataMemorySize(uint32_t first, uint32_t last) { return ENGINE(Busy::kRefused, m_SetDataMemorySize(first, last)); }
// The run thread copies the function and its value under the lock and calls after releasing it.
// Setting both in one refused-while-running call keeps the pair matched for a whole run.
int32_t SetCallbackFunc(SivroCallback callback, uint32_t value) {
  return call(Busy::kRefused, [&](SivroState& s) {
    s.callback = callback;
    s.callbackValue = value;
    return sim::kSimOk;
  });
}
// Any value but 0 also cuts each burst to a single cycle, followed by the pause. The run thread
// sleeps it in slices of at most 100 ms without the lock: 250 becomes 100, 100 and 50, with the
// run state looked at before each, so a stop need not wait for the whole pause.
int32_t SetWait(uint16_t milliseconds) {
  return call(Busy::kRefused, [&](SivroState& s) {
    s.waitTime = milliseconds;
    return sim::kSimOk;
  });
}
int32_t SetRomWindowSize(uint32_t first, uint32_t last) { return ENGINE(Busy::kRefused, m_SetRomWindowSize(first, last)); }
int32_t SetCodeMemoryDefaultCode(uint16_t code) { return ENGINE(Busy::kRefused, m_SetCodeMemoryDefaultCode(code)); }
int32_t LoadHexFile(const char* fileName) { return ENGINE(Busy::kRefused, m_LoadHexFile(fileName)); }
int32_t SimReset() { return ENGINE(Busy::kServed, m_SimReset()); }
int32_t SimStart() { return startRun([](CSivromain& engine) { return engine.m_SimStartPlain(); }); }
// Served during a run, as it would be useless otherwise. In state 0 or 2 there is nothing left to
// stop, so a repeated stop is answered with kSimOk and does not reach the engine.
int32_t SimStop() {
  return call(Busy::kServed, [](SivroState& s) { return s.RunState() == 1 ? s.engine.m_SimStop() : sim::kSimOk; });
}
int32_t WriteCodeMemory(uint32_t address, uint32_t count, const uint8_t* bytes) {
  return ENGINE(Busy::kRefused, m_WriteCodeMemory(address, count, bytes));
}
// No cycle runs while the bytes are copied, so one call shows memory as it stood between two
// bursts; two calls in a row may see different moments.
int32_t ReadDataMemory(uint32_t address, uint32_t count, uint8_t* buffer) {
  return ENGINE(Busy::kServed, m_ReadDataMemory(address, count, buffer));
}
int32_t WriteDataMemory(uint32_t address, uint32_t count, const uint8_t* bytes) {
  return ENGINE(Busy::kServed, m_WriteDataMemory(address, count, bytes));
}
int32_t WriteBitDataMemory(uint32_t address, uint8_t bit, uint8_t value) {
  return ENGINE(Busy::kServed, m_WriteBitDataMemory(address, bit, value));
}
int32_t ReadReg(uint8_t number, uint32_t* value) { return ENGINE(Busy::kServed, m_ReadReg(number, value)); }
int32_t WriteReg(uint8_t number, uint32_t value) { return ENGINE(Busy::kServed, m_WriteReg(number, value)); }
int32_t LogStart() { return ENGINE(Busy::kServed, m_LogStart()); }
int32_t LogStop() {
  return call(Busy::kServed, [](SivroState& s) {
    s.engine.m_LogStop();
    // The error is taken after the log has been stopped, so that one arising from the stop itself
    // can still be reported here.
    return s.engine.TakeCycleLogError();
  });
}
int32_t ReadCodeMemory(uint32_t address, uint32_t count, uint8_t* buffer) {
  return ENGINE(Busy::kServed, m_ReadCodeMemory(address, count, buffer));
}
int32_t LogStart2(const char* fileName) { return ENGINE(Busy::kServed, m_LogStart2(fileName)); }
int32_t GetCount(uint32_t* count) { return ENGINE(Busy::kServed, m_GetCount(count)); }
int32_t SetMappingMIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute) {
  return ENGINE(Busy::kRefused, m_SetMappingMIO(count, first, last, attribute));
}
int32_t GetMappingMIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  return ENGINE(Busy::kServed, m_GetMappingMIO(count, first, last, attribute));
}
int32_t SetMappingPIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute) {
  return ENGINE(Busy::kRefused, m_SetMappingPIO(count, first, last, attribute));
}
int32_t GetMappingPIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  return ENGINE(Busy::kServed, m_GetMappingPIO(count, first, last, attribute));
}
int32_t SetMappingGIO(uint16_t count, const uint32_t* first, const uint32_t* last, const uint8_t* attribute) {
  return ENGINE(Busy::kRefused, m_SetMappingGIO(count, first, last, attribute));
}
int32_t GetMappingGIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  return ENGINE(Busy::kServed, m_GetMappingGIO(count, first, last, attribute));
}
int32_t FillMemoryJ5(uint16_t space, uint32_t first, uint32_t end, uint16_t size, uint32_t pattern) {
  return ENGINE(Busy::kRefused, m_FillMemoryJ5(space, first, end, size, pattern));
}
// The caller keeps savedCodes: the array is writable here and is handed back as read-only input to
// ClearBreakPoint.
int32_t SetBreakPoint(uint16_t count, const uint32_t* addresses, uint16_t* setCount, uint16_t* savedCodes) {
  return ENGINE(Busy::kRefused, m_SetBreakPoint(count, addresses, setCount, savedCodes));
}
int32_t ClearBreakPoint(uint16_t count, const uint32_t* addresses, const uint16_t* savedCodes) {
  return ENGINE(Busy::kRefused, m_ClearBreakPoint(count, addresses, savedCodes));
}
int32_t GetBreakStatus(uint32_t* status) { return ENGINE(Busy::kServed, m_GetBreakStatus(status)); }
int32_t SetBreakCondition(uint16_t condition) { return ENGINE(Busy::kRefused, m_SetBreakCondition(condition)); }
int32_t GetBreakCondition(uint16_t* condition) { return ENGINE(Busy::kServed, m_GetBreakCondition(condition)); }
int32_t SimStart_Break(BRKPARAM param) {
  // Capturing param by reference is enough, because startRun calls the lambda before it returns
  // and the run thread is not given it.
  return startRun([&](CSivromain& engine) { return engine.m_SimStart_Break(param); });
}
int32_t SimStart_Restart(uint16_t savedCode, BRKPARAM param) {
  return startRun([&](CSivromain& engine) { return engine.m_SimStart_Restart(savedCode, param); });
}
// A step goes through the run thread like a full run, so the return tells only how the start went;
// CheckBreakStep tells when the step is over.
int32_t StepIn() { return startRun([](CSivromain& engine) { return engine.m_StepIn(); }); }
int32_t StepOver() { return startRun([](CSivromain& engine) { return engine.m_StepOver(); }); }
int32_t CheckBreakGo(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status, uint16_t* addressCount,
                     uint16_t* dataCount) {
  // The answer may lag by the burst in progress: a break inside it is published when that burst
  // gives the lock back, and the next check then goes through the lock.
  if (answeredRunning(hit, first, second, status)) return sim::kSimOk;
  return call(Busy::kServed, [&](SivroState& s) {
    const int32_t result = s.engine.m_CheckBreakGo(hit, first, second, status, addressCount, dataCount);
    // Without a flag to compare with the run state, the engine's own result is returned.
    return hit ? breakResult(s, result, *hit) : result;
  });
}
int32_t CheckBreakStep(uint8_t* hit, uint32_t* first, uint32_t* second, uint32_t* status) {
  if (answeredRunning(hit, first, second, status)) return sim::kSimOk;
  return call(Busy::kServed, [&](SivroState& s) {
    const int32_t result = s.engine.m_CheckBreakStep(hit, first, second, status);
    return hit ? breakResult(s, result, *hit) : result;
  });
}
int32_t ReadTraceMemory(uint32_t first, uint16_t count, uint16_t* read, TRMEM* records) {
  return ENGINE(Busy::kRefused, m_ReadTraceMemory(first, count, read, records));
}
int32_t GetTracePointer(uint32_t* pointer, uint8_t* wrapped) {
  return ENGINE(Busy::kRefused, m_GetTracePointer(pointer, wrapped));
}
int32_t SetTraceCountBP(uint32_t count) { return ENGINE(Busy::kRefused, m_SetTraceCountBP(count)); }
int32_t GetTraceCountBP(uint32_t* count) { return ENGINE(Busy::kRefused, m_GetTraceCountBP(count)); }
int32_t SearchTraceMemory(uint8_t direction, uint16_t field, uint32_t value, uint32_t mask, uint32_t occurrence,
                          uint32_t* found) {
  return ENGINE(Busy::kRefused, m_SearchTraceMemory(direction, field, value, mask, occurrence, found));
}
int32_t ClearTracePointer() { return ENGINE(Busy::kRefused, m_ClearTracePointer()); }
int32_t GetCycleCounter(int64_t* cycles, uint8_t* overflow) {
  return ENGINE(Busy::kServed, m_GetCycleCounter(cycles, overflow));
}
int32_t SetCycleCounter(int64_t cycles) { return ENGINE(Busy::kRefused, m_SetCycleCounter(cycles)); }
int32_t ReadIEMemory(uint32_t address, uint32_t count, uint8_t* buffer) {
  return ENGINE(Busy::kRefused, m_ReadIEMemory(address, count, buffer));
}
int32_t ReadRegAll(uint32_t* values) { return ENGINE(Busy::kServed, m_ReadRegAll(values)); }
int32_t GetIEIncCount(uint32_t* count) { return ENGINE(Busy::kServed, m_GetIEIncCount(count)); }
// Served during a run, unlike most of the setters here.
int32_t SetIECntAddress(uint32_t first, uint32_t last, uint32_t* count) {
  return ENGINE(Busy::kServed, m_SetIECntAddress(first, last, count));
}
int32_t SetCoreRevision(const char* revision) { return ENGINE(Busy::kRefused, m_SetCoreRevision(revision)); }
int32_t SetInterruptInfo(uint8_t count, const INTERRUPTTABLE* table) {
  return ENGINE(Busy::kRefused, m_SetInterruptInfo(count, table));
}
int32_t SetInterruptSetting(const INTERRUPTSETTING* settings) {
  return ENGINE(Busy::kRefused, m_SetInterruptSetting(settings));
}
int32_t GetInterruptSetting(INTERRUPTSETTING* settings) {
  return ENGINE(Busy::kServed, m_GetInterruptSetting(settings));
}
int32_t SetTargetName(const char* name) { return ENGINE(Busy::kRefused, m_SetTargetName(name)); }
int32_t SetMemoryModel(uint8_t model) { return ENGINE(Busy::kRefused, m_SetMemoryModel(model)); }
// The run thread pauses by one clock and the lock measures its limits by its own pointer, so both
// are changed together, under the lock and with no run on. The pointer is kept, so the clock must
// outlive its use; null brings the steady clock back in both places.
int32_t SetTestClock(platform::WaitClock* clock) {
  return call(Busy::kRefused, [&](SivroState& s) {
    s.clock = clock ? clock : &platform::SteadyClock();
    s.lock.SetClock(clock);
    return sim::kSimOk;
  });
}
