#include "symbols/SymbolEdits.h"

#include "resources/VexoStrings.h"
#include "shell/ReservedWords.h"

namespace {

constexpr DWORD kReservedEveryAttribute = 0x10FFFF, kLocalNine = 0x81F27, kEveryClassNine = 0x2F1F27,
                kEveryClassButNone = 0x2F0F27;
constexpr int kMaxChangeName = 255;

SymbolEditResult refused(UINT message, SymbolField focus) { return {false, message, focus}; }

}  // namespace

SymbolEditResult AddUserSymbol(CAsmDbgInfo& store, const CString& name, const CString& valueText, int attributeIndex,
                               const SymbolEvaluator& evaluate) {
  if (name.IsEmpty()) return refused(IDS_ITEM_NOT_OPTIONAL, SymbolField::Name);
  if (store.findFirstSymName(name, kReservedEveryAttribute, "*") || IsReservedWord(name))
    return refused(IDS_RESERVED_WORD, SymbolField::Name);
  if (valueText.IsEmpty()) return refused(IDS_ITEM_NOT_OPTIONAL, SymbolField::Value);
  DWORD number = 0;
  UINT message = 0;
  if (!evaluate(valueText, &number, &message)) return refused(message, SymbolField::Value);
  if (attributeIndex < 0 || attributeIndex >= kSymbolAttributes) return {};
  symInfo symbol;
  symbol.type = kAddAttributeOrder[attributeIndex];
  symbol.name = name;
  StoreSymbolNumber(symbol, number);
  if (!store.addSymbol(symbol)) return refused(static_cast<UINT>(store.getErrorNo()), SymbolField::Name);
  return {true, 0, SymbolField::None};
}

bool FindSymbolToChange(CAsmDbgInfo& store, SymbolChange& change) {
  const bool found = change.kindNumber == 4 ? store.findFirstSymName(change.name, kLocalNine, change.unit)
                                            : store.findFirstSymName(change.name, kEveryClassNine, "*");
  if (found) change.record = store.getSymNameInfo();
  return found;
}

namespace {

// The old symbol is put back when the new one is refused after the deletion, so that a
// failed change never loses the symbol.
bool replace(BOOL (CAsmDbgInfo::*remove)(const char*), BOOL (CAsmDbgInfo::*set)(const symInfo&), CAsmDbgInfo& store,
             const symInfo& old, const symInfo& updated, bool* deleted) {
  if (!(store.*remove)(old.name)) return false;
  *deleted = true;
  if ((store.*set)(updated)) return true;
  (store.*set)(old);
  return false;
}

}  // namespace

SymbolEditResult ChangeSymbolValue(CAsmDbgInfo& store, SymbolChange& change, const CString& typedName,
                                   const CString& valueText, const SymbolEvaluator& evaluate, bool* cancelled) {
  *cancelled = false;
  if (typedName.GetLength() > kMaxChangeName) return refused(IDS_SYMBOL_TOO_LONG, SymbolField::Name);
  if (typedName.IsEmpty() || valueText.IsEmpty()) return refused(IDS_ITEM_NOT_OPTIONAL, SymbolField::None);
  if (change.name.IsEmpty() || change.name != typedName) {
    if (!store.findFirstSymName(typedName, kEveryClassButNone, "*"))
      return refused(static_cast<UINT>(store.getErrorNo()), SymbolField::Name);
    change.record = store.getSymNameInfo();
  }
  DWORD number = 0;
  UINT message = 0;
  if (!evaluate(valueText, &number, &message)) return refused(message, SymbolField::Name);
  const symInfo old = change.record;
  symInfo updated = old;
  StoreSymbolNumber(updated, number);
  bool deleted = false, changed = false;  // deleted: the old symbol left the store
  switch (change.kindNumber) {
    case 3:
      changed = replace(&CAsmDbgInfo::delPubSym, &CAsmDbgInfo::setPubSym, store, old, updated, &deleted);
      if (!deleted) changed = replace(&CAsmDbgInfo::delSymbol, &CAsmDbgInfo::addSymbol, store, old, updated, &deleted);
      break;
    case 1: changed = replace(&CAsmDbgInfo::delSegSym, &CAsmDbgInfo::setSegSym, store, old, updated, &deleted); break;
    case 2: changed = replace(&CAsmDbgInfo::delComSym, &CAsmDbgInfo::setComSym, store, old, updated, &deleted); break;
    case 4:
      changed = store.changeLocalSym(updated, change.unit);
      break;
    default:
      *cancelled = true;
      return refused(IDS_CANNOT_REDEFINE_SYMBOL, SymbolField::None);
  }
  // Nothing changed (no deletion took, or the new symbol was refused and the old one put
  // back): the store's error, and the dialog stays open.
  if (!changed) return refused(static_cast<UINT>(store.getErrorNo()), SymbolField::Value);
  change.record = updated;
  change.number = number;
  change.name = typedName;
  return {true, 0, SymbolField::None};
}
