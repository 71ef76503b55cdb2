// What every memory dialog does with its fields: an address or a value read through the
// debugger's evaluator in the scope of the program counter, the message of the first
// failure shown as a stop box (to the log while a macro runs), and the texts kept in the
// application's histories and the dialog's own lists once OK has passed.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/ProgramCounterScope.h"
#include "platform/afx/CString.h"
#include "platform/ui/ComboBox.h"

// A stop box with the string; FALSE, for the checks to return.
BOOL RefuseField(UINT stringId);

// Empty: 7000; not an expression: the evaluator's message; a value with bits above bit
// 23: 7002 (it names no address of the target).
BOOL ReadAddressField(const CString& text, DWORD scope, DWORD* linear);
// Empty: 7000; not an expression: the evaluator's message; the low 32 bits.
BOOL ReadNumberField(const CString& text, DWORD scope, DWORD* value);
// The same with all 64 bits of the value.
BOOL ReadWideNumberField(const CString& text, DWORD scope, std::uint64_t* value);

struct ValueListRules {
  bool instructionFirst;      // code memory: one instruction assembled, else a number list
  bool numberErrorWhenBoth;   // both failed: the number list's message (else the assembler's)
  DWORD largest;              // above it: 7004
};
// The values of a change dialog's value list, assembled at the start address.
BOOL ReadValueList(const CString& text, DWORD start, const ValueListRules& rules, std::vector<DWORD>* values,
                   bool* instruction);

// A text of a passed OK: to the application's history (address or value) and into the
// dialog's list, at its head or its end.
enum class HistoryKind { Address, Value };
void KeepFieldText(const CString& text, HistoryKind kind, CComboBox* list, bool atHead);
// The dialog's list filled from the application's history, head first; at most 300
// characters typed.
void FillFieldList(CComboBox& list, HistoryKind kind);
