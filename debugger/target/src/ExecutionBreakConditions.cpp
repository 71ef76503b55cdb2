// The break-condition flag word and the external break inputs of the execution control.
#include "Gamtel.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr WORD kClearableBits = 0x3F;  // bit 6, the second external input, stays

void putBit(WORD& word, WORD bit, int value) {
  if (value == 1) word = static_cast<WORD>(word | bit);
  else word = static_cast<WORD>(word & ~bit);
}

}  // namespace

// The emulator takes the word only in debug mode 0 and not on kind 5.
bool CExecutionCommand::usesBreakConditionCommands() const {
  const CNqBaseApp* app = GetNqBaseApp();
  return app->m_nDebugMode == 0 && app->m_nIceType != 5;
}

CExecutionCommand& CExecutionCommand::SetBreakMode(DWORD mode) {
  SetStatus(TARGET_OK);
  m_nBreakMode = mode;
  return *this;
}

CExecutionCommand& CExecutionCommand::SendBreakConditions() {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    CallSimulatorIfBound(Sim().SetBreakCondition, m_wBreakConditions);
  } else if (usesBreakConditionCommands()) {
    const WORD word = m_wBreakConditions;
    CallEmulator([=](CGamtel& ice, WORD* s) { return ice.brkcond_set(word, s); });
  }
  return *this;
}

// Kinds 7 and 8 keep the breakpoint switch themselves: the read leaves it.
CExecutionCommand& CExecutionCommand::ReadBreakConditions() {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    CallSimulatorIfBound(Sim().GetBreakCondition, &m_wBreakConditions);
    return *this;
  }
  if (!usesBreakConditionCommands()) return *this;
  WORD word = 0;
  if (!CallEmulator([&](CGamtel& ice, WORD* s) { return ice.brkcond_get(s, &word); })) return *this;
  if (IsOnChipKind(GetNqBaseApp()->m_nIceType))
    word = static_cast<WORD>((word & ~BREAK_POINTS_ENABLED) | (m_wBreakConditions & BREAK_POINTS_ENABLED));
  m_wBreakConditions = word;
  return *this;
}

CExecutionCommand& CExecutionCommand::ClearBreakConditions() {
  m_wBreakConditions = static_cast<WORD>(m_wBreakConditions & ~kClearableBits);
  return SendBreakConditions();
}

int CExecutionCommand::GetBreakConditionBit(WORD bit) {
  ReadBreakConditions();
  return (m_wBreakConditions & bit) != 0 ? 1 : 0;
}

CExecutionCommand& CExecutionCommand::SetBreakConditionBit(WORD bit, int value) {
  SetStatus(TARGET_OK);
  putBit(m_wBreakConditions, bit, value);
  return *this;
}

int CExecutionCommand::IsExternalBreakEnabled(int channel) {
  return GetBreakConditionBit(channel == 1 ? BREAK_EXTERNAL_1 : BREAK_EXTERNAL_2);
}

CExecutionCommand& CExecutionCommand::SetExternalBreakEnable(int enable1, int enable2) {
  SetStatus(TARGET_OK);
  putBit(m_wBreakConditions, BREAK_EXTERNAL_1, enable1);
  putBit(m_wBreakConditions, BREAK_EXTERNAL_2, enable2);
  return *this;
}

int CExecutionCommand::GetExternalBreakEdge(int channel) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) return -1;
  BYTE edges[2] = {};
  if (!CallEmulator([&](CGamtel& ice, WORD* s) { return ice.xbrk_get(s, &edges[0], &edges[1]); })) return -1;
  const BYTE edge = edges[channel == 1 ? 0 : 1];
  return edge <= 1 ? edge : -1;
}

CExecutionCommand& CExecutionCommand::SetExternalBreakEdges(BYTE edge1, BYTE edge2) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([=](CGamtel& ice, WORD* s) { return ice.xbrk_set(edge1, edge2, s); });
  return *this;
}

// The second input is left as it is.
CExecutionCommand& CExecutionCommand::SetExternalBreakEdge(BYTE edge1) { return SetExternalBreakEdges(edge1, 0xFF); }

namespace {

CExecutionProperty bitProperty(int* variable, WORD bit) {
  return CExecutionProperty(
      variable, [bit](CExecutionCommand& c) { return c.GetBreakConditionBit(bit); },
      [bit](CExecutionCommand& c, int value) { c.SetBreakConditionBit(bit, value); });
}

}  // namespace

CExecutionProperty PowerDownBreakProperty(int* v) { return bitProperty(v, BREAK_ON_POWER_DOWN); }
CExecutionProperty TraceCountBreakProperty(int* v) { return bitProperty(v, BREAK_ON_TRACE_COUNT); }
CExecutionProperty ExternalBreakProperty(int* v) { return bitProperty(v, BREAK_EXTERNAL_1); }
CExecutionProperty BreakpointEnableProperty(int* v) { return bitProperty(v, BREAK_POINTS_ENABLED); }
CExecutionProperty RomNaAccessBreakProperty(int* v) { return bitProperty(v, BREAK_ON_ROM_NA_ACCESS); }
CExecutionProperty RamNaAccessBreakProperty(int* v) { return bitProperty(v, BREAK_ON_RAM_NA_ACCESS); }

CExecutionProperty ExternalBreakEdgeProperty(int* variable) {
  return CExecutionProperty(
      variable, [](CExecutionCommand& c) { return c.GetExternalBreakEdge(1); },
      [](CExecutionCommand& c, int edge) { c.SetExternalBreakEdge(static_cast<BYTE>(edge)); });
}

CTargetProperty<CExecutionCommand, CBreakResult> BreakResultProperty(CBreakResult* variable) {
  return {variable,
          [](CExecutionCommand& c) {
            CBreakResult result;
            c.ReadBreakResult(&result);
            return result;
          },
          nullptr};
}
