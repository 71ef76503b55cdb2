// The emulator settings that are not memory, registers or run control: user reset,
// oscillator and sub-clock, the sync-out points, the EEPROM speed, application-ROM
// access, the memory model, the target information of the on-chip emulators, the stack
// count, leaving emulation, the firmware update mode and memory, and the target
// identification. Almost every operation is the emulator's only: on the simulator it
// sends nothing, leaves status 0 and a getter gives its documented default, as it does
// when the command fails.
#pragma once

#include "target/TargetProperty.h"
#include "target/TargetResources.h"

class CTargetSettingCommand : public CTargetCommand {
 public:
  // 0, 1, 2, or 3 for another byte; 2 on the simulator, 0 on failure.
  BYTE GetUserReset();
  // Values above 2 go out as 3.
  CTargetSettingCommand& SetUserReset(BYTE value);
  // 0 to 3; 2 on the simulator and on failure.
  BYTE GetOscillator();
  CTargetSettingCommand& SetOscillator(BYTE value);
  BYTE GetXtClock();
  CTargetSettingCommand& SetXtClock(BYTE value);
  // The enabled points of both lists.
  CTargetSettingCommand& SetSyncOutTriggers();
  // Refills both lists from the emulator (emptied first; kept when the count fails).
  CTargetSettingCommand& GetSyncOutTriggers();
  WORD GetSyncOutTriggerCount();
  CTargetSettingCommand& FuseClear();
  WORD GetEepromSpeed();
  CTargetSettingCommand& SetEepromSpeed(WORD speed);
  // The emulator takes the inverted flag: 0 when the flag is set.
  CTargetSettingCommand& SetApRomAccess(BYTE flag);
  // In the setter's sense: 1 on the simulator, on failure or when the emulator says 0.
  BYTE GetApRomAccess();
  // 1 on the simulator, on failure or when the emulator's byte is not 0.
  BYTE ReadMemoryModel();
  CTargetSettingCommand& SetDsrInfo(BYTE flag, DWORD address);
  // Sends 60000000 / frequency - 1; a frequency of 0 sends nothing and gives status 4.
  CTargetSettingCommand& SetStackCount(DWORD frequency);
  // Sent on every target kind.
  CTargetSettingCommand& SetTargetInfo(WORD value1, WORD value2, DWORD value3, BYTE value4);
  // These two check their results themselves: no recovery of a disconnected target.
  CTargetSettingCommand& IceModeOff(BYTE mode);
  CTargetSettingCommand& EnterFirmwareUpdateMode();
  // The firmware memory in 16-bit words, high byte first; at most 1024 bytes.
  CTargetSettingCommand& WriteFirmwareWords(DWORD address, WORD byteCount, const BYTE* bytes);
  CTargetSettingCommand& ReadFirmwareWords(DWORD address, WORD byteCount, BYTE* bytes);
  CTargetSettingCommand& ReadTargetId(DWORD* first, DWORD* second);
  CTargetSettingCommand& ReadTargetId128(DWORD* id1, DWORD* id2, DWORD* id3, DWORD* id4);

  // The points where the sync-out signal starts, and where it ends.
  static CSyncOutTriggerCollection* GetSyncOutTriggers1() { return g_pSyncOutTriggers1; }
  static CSyncOutTriggerCollection* GetSyncOutTriggers2() { return g_pSyncOutTriggers2; }

 private:
  template <class Send>
  bool send(Send command) {
    SetStatus(TARGET_OK);
    return !IsSimulator() && CallEmulator(command);
  }
  template <class Send>
  CTargetSettingCommand& sendChecked(Send command);
  BYTE readSelection(int (CGamtel::*get)(uint16_t*, uint8_t*), BYTE simulatorValue, BYTE failureValue);
};

// Chainable forms of the selection getters.
CTargetSettingCommand& UserResetGet(CTargetSettingCommand& command, BYTE* value);
CTargetSettingCommand& OscillatorGet(CTargetSettingCommand& command, BYTE* value);
CTargetSettingCommand& XtClockGet(CTargetSettingCommand& command, BYTE* value);

// The oscillator and sub-clock selections bound to a caller's variable.
using CSettingProperty = CTargetProperty<CTargetSettingCommand, BYTE>;
CSettingProperty OscillatorProperty(BYTE* variable);
CSettingProperty XtClockProperty(BYTE* variable);
