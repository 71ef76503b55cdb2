// Change value: from what a code window's highlighted text or a watch row evaluates to,
// the object to change (code memory, data memory, a physical segment, an SFR, one SFR
// bit, a register), its change dialog offering the present address or value, the write
// where the dialog leaves it to its opener, and the refresh of the windows that show the
// changed storage.
//
// Three steps, each tested on its own. A location (a storage class and an address or a
// register number) comes from the evaluations, in the order of the window that asks: the
// code windows evaluate their text, the watch window reads its row's result. The object
// comes from the location and the device's facts, or the message that refuses it. Then
// the object's dialog runs and the change is written. From the location on, the code
// windows and the watch window share every step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "memory/MemoryChangeWrites.h"
#include "platform/ui/Dialog.h"
#include "source/ChangeSources.h"
#include "target/RegMap.h"

class CWatchItemNode;

// Storage classes, as the evaluator's memory kinds number them.
enum ChangeStorage : int { CHANGE_CODE = 0, CHANGE_DATA = 1, CHANGE_STACK = 2, CHANGE_REGISTER = 3, CHANGE_NOTHING = -1 };

struct ChangeLocation {
  int storage = CHANGE_NOTHING;
  DWORD address = 0;  // linear (the low 32 bits of the result's)
  std::uint64_t registerNumber = 0;
  // Data at 0x10000 or above that is no reserved bit is the data byte at address / 8 (a
  // watch row of a bit), not physical-segment memory.
  bool bitItem = false;
};

// The code windows' text. The source window tries a valid address expression in C before
// assembler syntax (first = EXP_MODE_C), the disassembly window the other way round; an
// address that neither watch evaluation accepts is data at that address. Empty when no
// evaluation succeeded ("Cannot evaluate expression").
std::optional<ChangeLocation> LocateCodeWindowText(CChangeEvaluations& evaluations, const CString& text,
                                                   EXP_MODE first);
// The watch row's item (valid: the caller has checked). Storage CHANGE_NOTHING for an
// assembler NUMBER symbol.
ChangeLocation LocateWatchItem(const CWatchItemNode& item);
// The register a result names: its register number, or for a C variable kept in registers
// the register of its location (a pair such as R1:R0 names ER0).
std::uint64_t ResultRegisterNumber(const watchResult& result);

enum class ChangeKind { Nothing, Code, General, Data, Sfr, SfrBit, Register, Refused };

struct ChangeObject {
  ChangeKind kind = ChangeKind::Nothing;
  DWORD address = 0;  // linear; an SFR bit's byte
  int bit = 0;        // SfrBit: 0 to 7
  bool word = false;  // Sfr: read and written as a word, in the 16-bit dialog
  bool readable = false;  // Sfr, SfrBit: the present value may be read
  // Register: the dialog's entry; -1 for a number Change value leaves alone (the windows
  // are still refreshed).
  int registerId = -1;
  int bitsWritten = 0;
  UINT message = 0;  // Refused: 9240 or 7030
};

// What the location is, by the facts. The text names an SFR by name (a word SFR when the
// name table says so) or a reserved bit symbol. An SFR or a bit whose record holds no
// write right for its size is refused with 7030, before any dialog opens.
ChangeObject ChangeObjectOf(const ChangeLocation& location, const CString& text, CTargetFacts& facts);

// The object's dialog, the write and the refresh; Cancel writes and refreshes nothing
// (a register's windows are refreshed whatever the dialog ended with).
void RunChange(const ChangeObject& object, const CString& text);

// The code windows' command on their highlighted text, first as LocateCodeWindowText.
void ChangeValueOfText(const CString& text, EXP_MODE first);
// The watch window's command on a row's item: 9240 for an item that did not evaluate.
void ChangeWatchedValue(const CWatchItemNode& item);
// The watch window's change-value command comes here (ChangeWatchedValue).
void InstallWatchChangeValue();

// The data change dialog's start, end and values written into data memory (a range
// repeating a list, one value over a range as the emulator's fill, a list without an end
// once) and every window that may show the bytes refreshed. FALSE, with nothing written
// and nothing refreshed, when the start cannot be positioned.
BOOL ApplyDataChange(const MemoryChange& change);

// How the dialogs run: modally, unless a test sets its own runner (which fills the dialog
// and gives the button pressed).
struct ChangeValueDialogs {
  std::function<INT_PTR(CDialog& dialog)> run;
};
ChangeValueDialogs& GetChangeValueDialogs();
