// What the add-symbol and change-symbol dialogs check and do to the store on OK. The
// value text goes to an evaluator (the application's at the program counter); a failure
// names the message to show and the field the focus goes to.
#pragma once

#include <functional>

#include "symbols/SymbolRecords.h"

// TRUE with the number, or FALSE with the evaluator's message number.
using SymbolEvaluator = std::function<bool(const CString& text, DWORD* number, UINT* message)>;

enum class SymbolField { None, Name, Value };
struct SymbolEditResult {
  bool done = false;  // the store was changed: the dialog ends with OK
  UINT message = 0;   // 0: nothing to show
  SymbolField focus = SymbolField::None;
};

// A new user symbol; attributeIndex in the add dialog's order.
SymbolEditResult AddUserSymbol(CAsmDbgInfo& store, const CString& name, const CString& valueText, int attributeIndex,
                               const SymbolEvaluator& evaluate);

// The symbol of the change dialog: found when it opens, changed on OK.
struct SymbolChange {
  CString name;     // preset by the list; empty lets the user type one
  CString unit;     // for a local symbol
  int kindNumber = 0;
  symInfo record;   // the symbol as found
  DWORD number = 0; // the new value, after OK
};
// The symbol as the change dialog opens on it; FALSE when the store has none of the name.
bool FindSymbolToChange(CAsmDbgInfo& store, SymbolChange& change);
// cancelled: the kind cannot be changed (the dialog ends as cancelled after the message).
SymbolEditResult ChangeSymbolValue(CAsmDbgInfo& store, SymbolChange& change, const CString& typedName,
                                   const CString& valueText, const SymbolEvaluator& evaluate, bool* cancelled);
