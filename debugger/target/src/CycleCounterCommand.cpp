#include "target/CycleCounterCommand.h"

#include "Gamtel.h"

CCycleCounterCommand& CCycleCounterCommand::WriteCycleCounter(CCycleCount count) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    CallSimulatorIfBound(Sim().SetCycleCounter, static_cast<int64_t>(count.m_dwCount));
    return *this;
  }
  CallEmulator([=](CGamtel& ice, WORD* s) { return ice.cc_wr(count.m_dwCount, s); });
  return *this;
}

CCycleCounterCommand& CCycleCounterCommand::ReadCycleCounter(CCycleCount* count) {
  SetStatus(TARGET_OK);
  BYTE overflow = 0;
  if (IsSimulator()) {
    int64_t cycles = 0;
    CallSimulatorIfBound(Sim().GetCycleCounter, &cycles, &overflow);
    count->m_dwCount = static_cast<DWORD>(static_cast<uint64_t>(cycles));
  } else {
    DWORD value = 0;
    CallEmulator([&](CGamtel& ice, WORD* s) { return ice.cc_rd(s, &value, &overflow); });
    count->m_dwCount = value;
  }
  count->m_bOverflow = overflow == 1 ? 1 : 0;
  return *this;
}

CCycleCounterCommand& CycleCounterWrite(CCycleCounterCommand& command, CCycleCount count) {
  return command.WriteCycleCounter(count);
}
CCycleCounterCommand& CycleCounterRead(CCycleCounterCommand& command, CCycleCount* count) {
  return command.ReadCycleCounter(count);
}
