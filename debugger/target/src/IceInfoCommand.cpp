#include "target/IceInfoCommand.h"

#include "Gamtel.h"

CIceInfoCommand& CIceInfoCommand::WriteIceInfo(WORD value, BYTE count, const BYTE* bytes) {
  SetStatus(0);
  if (count == 0 || IsSimulator()) return *this;
  CallEmulator([&](CGamtel& ice, WORD* s) { return ice.iceinf_wr(value, count, bytes, s); });
  return *this;
}

CIceInfoCommand& CIceInfoCommand::EndIceInfoWrite() {
  SetStatus(0);
  if (IsSimulator()) return *this;
  CallEmulator([](CGamtel& ice, WORD* s) { return ice.iceinf_wr_stp(s); });
  return *this;
}
