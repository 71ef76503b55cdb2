// The emulator's system services: its own system RAM, its self test, the real-time
// operating system setting, the port input and output of the pod and the diagnostic
// tests of the on-chip emulator. One object per use; each operation is one emulator
// command and its result check. On the simulator nothing is sent and the status stays 0.
// Outputs are written only when the status is then 0.
#pragma once

#include "target/TargetCommand.h"

class CSystemCommand : public CTargetCommand {
 public:
  CSystemCommand& WriteSystemRam(DWORD address, WORD count, const BYTE* bytes);
  CSystemCommand& ReadSystemRamByte(DWORD address, BYTE* byte);
  CSystemCommand& CompareSystemRam(DWORD address, WORD value1, WORD value2, WORD value3, DWORD* result);
  // In blocks of 1024 bytes; a failed block does not stop the fill, and the status is
  // that of the last block.
  CSystemCommand& FillSystemRam(DWORD address, WORD count, BYTE value);
  CSystemCommand& StartSelfTest(BYTE test);
  CSystemCommand& CheckSelfTest(WORD* state);
  CSystemCommand& SetRtos(WORD setting);
  // width: 0 a 16-bit port, 1 an 8-bit port.
  CSystemCommand& PortIn(DWORD address, BYTE width, WORD* value);
  CSystemCommand& PortOut1(DWORD address, BYTE width, WORD count, const WORD* values);
  CSystemCommand& PortOut2(DWORD address, BYTE width, WORD count, const WORD* values);
  CSystemCommand& PortOut2End(BYTE* result);
  // The tests 1 to 9: a byte and two words each.
  CSystemCommand& EmulatorTest(int test, BYTE* byte, WORD* first, WORD* second);
  CSystemCommand& EmulatorTest1(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(1, b, f, s); }
  CSystemCommand& EmulatorTest2(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(2, b, f, s); }
  CSystemCommand& EmulatorTest3(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(3, b, f, s); }
  CSystemCommand& EmulatorTest4(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(4, b, f, s); }
  CSystemCommand& EmulatorTest5(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(5, b, f, s); }
  CSystemCommand& EmulatorTest6(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(6, b, f, s); }
  CSystemCommand& EmulatorTest7(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(7, b, f, s); }
  CSystemCommand& EmulatorTest8(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(8, b, f, s); }
  CSystemCommand& EmulatorTest9(BYTE* b, WORD* f, WORD* s) { return EmulatorTest(9, b, f, s); }

 private:
  // The emulator's command unless the target is the simulator; true when it succeeded.
  template <class Send>
  bool send(Send command) {
    SetStatus(TARGET_OK);
    return !IsSimulator() && CallEmulator(command);
  }
};
