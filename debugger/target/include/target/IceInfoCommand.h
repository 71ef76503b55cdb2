// The emulator's target configuration (a TCD file's contents) written into the emulator
// piece by piece, and two values the connection set-up stored: the second value of the
// emulator information block and the TCD file name. On the simulator nothing is sent
// and the status stays 0.
#pragma once

#include "platform/afx/CString.h"
#include "target/TargetCommand.h"

class CIceInfoCommand : public CTargetCommand {
 public:
  // A count of 0 sends nothing.
  CIceInfoCommand& WriteIceInfo(WORD value, BYTE count, const BYTE* bytes);
  CIceInfoCommand& EndIceInfoWrite();
  static WORD GetSecondValue();
  static CString GetTcdFileName();
};

CIceInfoCommand& IceInfoSecondValueRead(CIceInfoCommand& command, WORD* value);
CIceInfoCommand& IceTcdFileNameRead(CIceInfoCommand& command, CString* name);

using CIceInfoSecondValueManipulator = CTargetManipulator<CIceInfoCommand, WORD*>;
using CIceTcdFileNameManipulator = CTargetManipulator<CIceInfoCommand, CString*>;
CIceInfoSecondValueManipulator IceInfoSecondValueManipulator(WORD* value);
CIceTcdFileNameManipulator IceTcdFileNameManipulator(CString* name);
