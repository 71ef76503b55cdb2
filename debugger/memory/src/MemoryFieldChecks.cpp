/*
 * Turns the text typed into the memory dialogs' fields into addresses, numbers and value lists,
 * and keeps accepted texts for the drop-down lists. The readers pass the text to the shared
 * evaluator g_pAnlyExp and fetch its result straight after a successful call. On bad input they
 * show a stop box through RefuseField and return FALSE, so callers need no message of their own.
 */
#include "memory/MemoryFieldChecks.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kStopBox = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kFieldLimit = 300;
// The largest address that fits 24 bits; 0x1000000 is the first one refused.
constexpr DWORD kHighestAddress = 0xFFFFFF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

BOOL refuseByEvaluator() {
  // The evaluator's error number serves directly as the string id of the message. Without an
  // evaluator there is no such number, and the message for a missing entry stands in.
  return RefuseField(g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_ITEM_NOT_OPTIONAL);
}

const CStringList& history(HistoryKind kind) { return app().m_History[kind == HistoryKind::Address ? 0 : 1]; }

}  // namespace

// The constant FALSE lets a check show its message and fail in a single return statement.
BOOL RefuseField(UINT stringId) {
  app().ShowMessageId(stringId, kStopBox, kNoHelp);
  return FALSE;
}

BOOL ReadAddressField(const CString& text, DWORD scope, DWORD* linear) {
  if (text.IsEmpty()) return RefuseField(IDS_ITEM_NOT_OPTIONAL);
  if (!g_pAnlyExp || !g_pAnlyExp->ExpAddress(text, scope)) return refuseByEvaluator();
  // Compared at 64 bits before narrowing: 0x100000010 would otherwise shrink to 0x10 and pass the
  // range check.
  const std::uint64_t value = g_pAnlyExp->GetAddress();
  if (value > kHighestAddress) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
  *linear = static_cast<DWORD>(value);
  return TRUE;
}

BOOL ReadNumberField(const CString& text, DWORD scope, DWORD* value) {
  std::uint64_t number = 0;
  // The wide reader has already shown the message on failure, and *value stays untouched.
  if (!ReadWideNumberField(text, scope, &number)) return FALSE;
  *value = static_cast<DWORD>(number);
  return TRUE;
}

BOOL ReadWideNumberField(const CString& text, DWORD scope, std::uint64_t* value) {
  if (text.IsEmpty()) return RefuseField(IDS_ITEM_NOT_OPTIONAL);
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(text, scope)) return refuseByEvaluator();
  *value = g_pAnlyExp->GetNumber();
  return TRUE;
}

// Tries the text as an instruction first if the rules ask for it, then as a list of numbers.
// *instruction tells which reading succeeded.
BOOL ReadValueList(const CString& text, DWORD start, const ValueListRules& rules, std::vector<DWORD>* values,
                   bool* instruction) {
  if (text.IsEmpty() || !g_pAnlyExp) return RefuseField(IDS_ITEM_NOT_OPTIONAL);
  *instruction = false;
  const CDWordArray* list = nullptr;
  // Saved before ExpNumList runs, since that call may replace the evaluator's error. If both
  // readings fail, numberErrorWhenBoth decides which of the two errors is shown.
  UINT assemblerError = 0;
  if (rules.instructionFirst) {
    if (g_pAnlyExp->ExpAssemble(text, start)) {
      list = g_pAnlyExp->GetAssemble();
      *instruction = true;
    } else {
      assemblerError = static_cast<UINT>(g_pAnlyExp->GetErrNo());
    }
  }
  if (!list) {
    if (!g_pAnlyExp->ExpNumList(text, start))
      return assemblerError && !rules.numberErrorWhenBoth ? RefuseField(assemblerError) : refuseByEvaluator();
    list = g_pAnlyExp->GetNumList();
  }
  values->clear();
  // Copied out because the list belongs to the evaluator.
  for (int i = 0; i < list->GetSize(); ++i) values->push_back(list->GetAt(i));
  if (values->empty()) return RefuseField(IDS_ITEM_NOT_OPTIONAL);
  // The limit applies to assembled values as well as to typed numbers.
  for (DWORD v : *values)
    if (v > rules.largest) return RefuseField(IDS_VALUES_OUT_OF_RANGE);
  return TRUE;
}

void KeepFieldText(const CString& text, HistoryKind kind, CComboBox* list, bool atHead) {
  if (text.IsEmpty()) return;
  if (kind == HistoryKind::Address)
    app().AddAddressHistory(text);
  else
    app().AddValueHistory(text);
  // Index 0 puts the text at the top, -1 appends it at the end.
  if (list) list->InsertString(atHead ? 0 : -1, text);
}

void FillFieldList(CComboBox& list, HistoryKind kind) {
  list.LimitText(kFieldLimit);
  const CStringList& texts = history(kind);
  for (POSITION pos = texts.GetHeadPosition(); pos;) list.AddString(texts.GetNext(pos));
}
