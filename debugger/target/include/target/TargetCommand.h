// The base of every command object of the target command layer: the one result check
// that turns an emulator exchange's link result and status word into a status value (and,
// where the user must know, a message), the check of a simulator function's result, and
// the dispatch by which an operation reaches the emulator or the simulator.
//
// Dispatch: every operation sets its status to 0, then reads the application's target
// kind anew. Kind 4 calls the bound simulator entry point (CallSimulator), whose result
// goes through CheckSimResult; any other kind calls the emulator command object
// g_pGamtel (CallEmulator), whose link result and status word go through CheckResult.
// Without an emulator object (no connection was made) an emulator operation gives
// status 2 and sends nothing.
//
// Status values after a check: 0 success; 1 the emulator could not read the target
// chip's information (0x630C, silent); 2 the link failed or the user cancelled; 4 an
// error whose message was shown (or a target not brought back after a disconnection).
#pragma once

#include <cstdint>

#include "shell/NqBaseApp.h"
#include "target/AddressRanges.h"
#include "target/TargetResult.h"

class CInitialDialog;

class CTargetCommand : public CTargetResult {
 public:
  CTargetCommand() = default;

  // The result check of an emulator exchange. replyByte receives the reply of the
  // on-chip handshake where one is sent (the connection set-up passes one; null takes a
  // byte of its own).
  void CheckResult(int linkResult, WORD statusWord, BYTE* replyByte = nullptr);

  // A simulator function's result: 0 success; 15 (the simulator's lock was not had)
  // status 2 with the time-out text; any other failure status 4 with its text. Returns
  // whether the call succeeded; a success leaves the status as it was.
  bool CheckSimResult(int32_t result);

  // A reply that announced more than its buffer holds, or less than a whole answer:
  // reported as a bad reply (status 2).
  void ReportBadReply();

  // Calls the bound simulator function with the arguments and checks its result; an
  // entry point that was never bound counts as a missing plug-in (-2).
  template <class Fn, class... Args>
  bool CallSimulator(Fn fn, Args... args) {
    return CheckSimResult(fn ? fn(args...) : -2);
  }
  // The same for the settings, lists and marks, which start-up also sends before the
  // simulator is bound (the target information's maps): an unbound entry does nothing.
  template <class Fn, class... Args>
  bool CallSimulatorIfBound(Fn fn, Args... args) {
    return !fn || CallSimulator(fn, args...);
  }
  // Calls send(gamtel, &statusWord) -> link result on the emulator object and checks both.
  template <class Send>
  bool CallEmulator(Send send) {
    if (!g_pGamtel) {
      SetStatus(TARGET_COMM_FAILED);
      return false;
    }
    WORD statusWord = 0;
    int linkResult = send(*g_pGamtel, &statusWord);
    CheckResult(linkResult, statusWord);
    return IsOk();
  }

  // The first range of the code, data or general memory map, in list order, that holds
  // the address: its attribute and the whole range out, TRUE. FALSE, the outputs
  // untouched, when no range holds it (or the map does not exist).
  static BOOL FindCodeMapRange(const CCodeAddress& address, DWORD* attribute, CODERANGE* range);
  static BOOL FindDataMapRange(const CDataAddress& address, DWORD* attribute, CDataMemMapNode* range);
  static BOOL FindGeneralMapRange(const CGeneralAddress& address, DWORD* attribute, GENERALRANGE* range);

  // Whether the application's target is the simulator, read anew.
  static bool IsSimulator() { return GetNqBaseApp()->m_nIceType == 4; }
  // The newer in-circuit emulators, kinds 7 and 8.
  static bool IsOnChipKind(int kind) { return kind == 7 || kind == 8; }
  static CNqBaseApp::SimEntryPoints& Sim() { return GetNqBaseApp()->m_pfnSim; }

  BYTE m_nWriteUnit = 2;  // unit code of memory writes: 0 32-bit, 1 16-bit, 2 8-bit values
  BYTE m_nReadUnit = 2;   // the same for memory reads

 protected:
  // Kind 5's chip that did not start: asks whether to reset the target system and try
  // again, until the chip starts (TRUE) or the user declines (FALSE). A box of progress
  // is shown during each reset and hidden while the question is asked.
  bool RetryOnChipStart(CInitialDialog* progress = nullptr);

 private:
  void ReportLinkResult(int linkResult);
  void ReportStatusWord(WORD statusWord);
  void RecoverDisconnectedTarget(BYTE* replyByte);
};

// A manipulator record: an operation of an object with the argument it takes, applied to
// the object in stream fashion (object >> record).
template <class Object, class Arg>
struct CTargetManipulator {
  using Function = Object& (*)(Object&, Arg);
  CTargetManipulator(Function function, Arg argument) : m_arg(argument), m_pfn(function) {}
  Arg m_arg;
  Function m_pfn;
};

template <class Object, class Arg>
Object& operator>>(Object& object, const CTargetManipulator<Object, Arg>& manipulator) {
  return manipulator.m_pfn(object, manipulator.m_arg);
}
