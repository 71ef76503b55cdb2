// What the watch rows and the add-watch dialog read: the evaluator at the program
// counter, target memory and registers, the device's SFR definitions and the settings.
// The debugger answers through the application's objects (AppWatchSources); the tests
// answer from scripted results and memory images.
#pragma once

#include <cstdint>

#include "lumevo/CJ5AnlyExp.h"
#include "target/TargetAddress.h"

// The memories a watch row reads: code (below 0x10000), data (below 0x10000), physical
// segments (0x10000 and above) and the SFR area.
enum class WatchMemory { Code, Data, General, Sfr };

class CWatchSources {
 public:
  virtual ~CWatchSources() = default;

  // The program counter's linear code address, the scope of every evaluation.
  virtual DWORD ProgramCounter() = 0;
  // Evaluates the text at the code address; TRUE with the result record copied out.
  virtual bool Evaluate(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) = 0;
  // The evaluator's error number of the last failed evaluation.
  virtual UINT EvaluationError() = 0;
  virtual bool EvaluateNumber(const CString& text, DWORD scope, std::uint64_t* value) = 0;

  // Memory as a stream: the seek's status, then one byte per read with the status of
  // that read (the target layer's status words).
  virtual WORD Seek(WatchMemory memory, DWORD address) = 0;
  virtual WORD ReadByte(WatchMemory memory, CCodeByteCell* cell) = 0;

  // The register of the number through the register command; FALSE when it fails.
  virtual bool ReadRegister(int number, std::uint64_t* value) = 0;
  virtual bool ReadFP(WORD* value) = 0;
  virtual bool ReadBP(WORD* value) = 0;
  virtual bool ReadEA(WORD* value) = 0;

  // The access attribute of the SFR map's record at the data address; FALSE without one.
  virtual bool SfrAccess(DWORD address, WORD* access) = 0;
  // The first named SFR area of the target information that has the name, or that holds
  // the address when byAddress is set; FALSE without one.
  virtual bool SfrArea(const CString& name, DWORD address, bool byAddress, DWORD* first, DWORD* last) = 0;
  // TRUE when the device definition names a two-byte SFR so (case is not compared).
  virtual bool IsWordSfr(const CString& name) = 0;
  // The bit address of a bit SFR of that name (linear byte address * 8 + bit).
  virtual bool FindBitSymbol(const CString& name, std::uint64_t* bitAddress) = 0;

  // "PointerLevel" of the settings profile: the deepest level a row is still built at.
  virtual int PointerLevel() = 0;
};
