// Which macro commands the connected target can carry out: the target kind and the
// features of the target information decide, per command code, whether the body runs or
// the command is refused.
#pragma once

#include <map>

#include "frame/MainFrame.h"

class CNqBaseApp;

// The command codes the driver itself carries out.
constexpr int kMacroCodeExit = 1201;
constexpr int kMacroCodeClearLog = 1203;
constexpr int kMacroCodeSoftwareBreak = 702;  // SBP
constexpr int kMacroCodeHardwareBreak = 707;  // HBP

// What the driver does with a command code.
struct MacroDispatch {
  // 0: the body under `bodyCode` runs; else the message the command is refused with.
  UINT refusal = 0;
  int bodyCode = 0;
  // The code is one the driver ignores (GOTO, IF, INCLUDE, the end-of-IF marker, FILLRAM
  // and unknown codes): nothing is done.
  bool ignored = false;
};
MacroDispatch DispatchMacroCommand(const CNqBaseApp& app, int code);

// The bodies that are built, by command code.
std::map<int, MacroBody> DefaultMacroBodies();
