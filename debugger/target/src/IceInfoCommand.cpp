#include "target/IceInfoCommand.h"

#include "Gamtel.h"
#include "target/TargetConnection.h"

CIceInfoCommand& CIceInfoCommand::WriteIceInfo(WORD value, BYTE count, const BYTE* bytes) {
  SetStatus(TARGET_OK);
  if (count != 0 && !IsSimulator())
    CallEmulator([&](CGamtel& ice, WORD* s) { return ice.iceinf_wr(value, count, bytes, s); });
  return *this;
}

CIceInfoCommand& CIceInfoCommand::EndIceInfoWrite() {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([](CGamtel& ice, WORD* s) { return ice.iceinf_wr_stp(s); });
  return *this;
}

WORD CIceInfoCommand::GetSecondValue() { return g_wIceInfoSecond; }
CString CIceInfoCommand::GetTcdFileName() { return g_strTcdFileName; }

CIceInfoCommand& IceInfoSecondValueRead(CIceInfoCommand& command, WORD* value) {
  *value = command.GetSecondValue();
  return command;
}
CIceInfoCommand& IceTcdFileNameRead(CIceInfoCommand& command, CString* name) {
  *name = command.GetTcdFileName();
  return command;
}

CIceInfoSecondValueManipulator IceInfoSecondValueManipulator(WORD* value) {
  return CIceInfoSecondValueManipulator(IceInfoSecondValueRead, value);
}
CIceTcdFileNameManipulator IceTcdFileNameManipulator(CString* name) {
  return CIceTcdFileNameManipulator(IceTcdFileNameRead, name);
}
