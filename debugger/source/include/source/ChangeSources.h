// What Change value and the source window's tool tip ask of the rest of the debugger: the
// evaluator at the program counter, and the device's facts that decide where a value
// lives (the SFR area, the SFR access records, the SFR names with their sizes, the
// reserved bit symbols, the debug mode). The program answers through the application's
// objects; the tests answer from scripted results.
#pragma once

#include <cstdint>

#include "lumevo/CJ5AnlyExp.h"
#include "platform/afx/CString.h"

class CChangeEvaluations {
 public:
  virtual ~CChangeEvaluations() = default;
  // The program counter's linear address, the scope of every evaluation; FALSE when it
  // cannot be read.
  virtual bool ProgramCounter(DWORD* pc) = 0;
  // The text as an address expression; TRUE with the address.
  virtual bool Address(const CString& text, DWORD scope, std::uint64_t* address) = 0;
  // The text as a watch in the mode; TRUE with a copy of the result.
  virtual bool Watch(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) = 0;
};

// The SFR access record's bits, as the device definition gives them.
constexpr WORD kSfrByteRead = 0x04, kSfrByteWrite = 0x08, kSfrWordRead = 0x40, kSfrWordWrite = 0x80;

class CTargetFacts {
 public:
  virtual ~CTargetFacts() = default;
  virtual int DebugMode() = 0;
  // The data address lies in the device's SFR area (both ends included).
  virtual bool InSfrArea(DWORD address) = 0;
  // The access bits of the SFR record at the data address; FALSE without a record.
  virtual bool SfrAccess(DWORD address, WORD* access) = 0;
  // The SFR name table names a two-byte SFR so, case not compared (a name it lacks, or an
  // address, is a byte SFR).
  virtual bool IsWordSfr(const CString& name) = 0;
  // The bit address (linear byte address * 8 + bit) of the reserved bit symbol of that
  // name; FALSE when there is none.
  virtual bool BitSymbol(const CString& name, DWORD* bitAddress) = 0;
};

// The application's evaluator (g_pAnlyExp) and register command object.
CChangeEvaluations& ApplicationEvaluations();
// The application's device definition, SFR map and assembler-level symbols.
CTargetFacts& ApplicationFacts();
