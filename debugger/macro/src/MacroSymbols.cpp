// DSYM, CSYM, RSYM and SSYM: the symbols of the assembler-level debug information listed,
// changed, removed and added from a script.
#include <functional>
#include <string>
#include <vector>

#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/ReservedWords.h"

namespace {

constexpr int kCodeDsym = 1100, kCodeCsym = 1101, kCodeRsym = 1102, kCodeSsym = 1103;
// Options 600 to 607 index kOptionKinds in order: 602 gives entry 2, which is /D and kind 1. A new
// option needs both kLastOption and that array extended.
constexpr int kKindName = 316, kKindValue = 317, kFirstOption = 600, kLastOption = 607;
// Kinds 0, 1, 2, 5, 8, 9, 10, 11 and 12, one bit each; every kind.
constexpr DWORD kListedKinds = 0x1F27, kAllKinds = 0xFFFF;
// This is a symbol's type, not the kind of a macro parameter as in the constants above.
constexpr BYTE kKindNumber = 5;
// The kind of each option /N, /C, /D, /T, /ND, /B, /TB, /NB.
constexpr BYTE kOptionKinds[] = {5, 0, 1, 10, 8, 2, 11, 9};

CNqBaseApp& app() { return *GetNqBaseApp(); }
QuarnJ5& symbols() { return app().m_DbgInfo; }

// The words are padded on the left to six characters so that the column lines up; a kind without a
// word leaves it empty.
const char* typeWord(BYTE kind) {
  switch (kind) {
    case 0: return "  CODE";
    case 1: return "  DATA";
    case 2: return "   BIT";
    case 5: return "NUMBER";
    case 8: return "NVDATA";
    case 9: return " NVBIT";
    case 10: return " TABLE";
    case 11: return "  TBIT";
    default: return "";
  }
}

// Null means that the command has no such parameter, while a parameter without text gives "".
// Callers give up only on null.
const char* textOf(const MacroInfo& info, int kind) {
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kind) return info.params[i].text ? info.params[i].text : "";
  return nullptr;
}
// The first value parameter counts, cut to its low 32 bits. Without one, value is left as it was.
bool valueOf(const MacroInfo& info, DWORD& value) {
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kKindValue) {
      value = static_cast<DWORD>(info.params[i].value);
      return true;
    }
  return false;
}

// The store itself holds the search position, since findNextSymName takes no arguments. The
// matches are therefore copied out before a caller can start another search.
std::vector<symInfo> matches(const char* pattern, DWORD mask, const char* unit = "*") {
  std::vector<symInfo> found;
  for (bool more = symbols().findFirstSymName(pattern, mask, unit); more; more = symbols().findNextSymName())
    found.push_back(symbols().getSymNameInfo());
  return found;
}

// The names are copied, so callers can delete symbols while they go through the units without
// walking the store's own list.
std::vector<CString> unitNames() {
  std::vector<CString> names;
  if (CStringList* units = symbols().getUnitAll())
    for (POSITION pos = units->GetHeadPosition(); pos;) names.push_back(units->GetNext(pos));
  return names;
}

void displaySymbols(CMainFrame& frame, MacroInfo& info) {
  const char* pattern = textOf(info, kKindName);
  if (!pattern) return;
  const std::vector<symInfo> found =
      matches(pattern, SYM_CLASS_USER | SYM_CLASS_LOCAL | SYM_CLASS_PUBLIC | SYM_CLASS_COMMON | SYM_CLASS_SEGMENT |
                           kListedKinds);
  if (found.empty()) return MacroLogText(frame, "\r\nNo symbol");
  MacroLogText(frame, "\r\n Symbol Name                       Value                   Type");
  MacroLogText(frame, "\r\n " + std::string(62, '-'));
  for (const symInfo& s : found) {
    // The value appears in hex and as a signed decimal: FFFFFFFFH is shown with (-1).
    const std::string value = platform::format("%XH (%d)", static_cast<unsigned>(s.value), static_cast<int>(s.value));
    // The widths are minimums: a name longer than 33 characters is not cut but pushes the other
    // columns right.
    MacroLogText(frame, platform::format("\r\n %-33s %-21s %s", s.name.GetString(), value.c_str(), typeWord(s.type)));
  }
}

void setSymbol(CMainFrame& frame, MacroInfo& info) {
  const char* name = textOf(info, kKindName);
  DWORD value = 0;
  if (!name || !valueOf(info, value)) return;
  // The name is checked against reserved symbols of every kind and against the reserved words
  // before anything is built or added.
  if (symbols().findFirstSymName(name, SYM_CLASS_RESERVED | kAllKinds, "*") || IsReservedWord(name))
    return MacroLogError(frame, IDS_RESERVED_WORD);
  BYTE kind = kKindNumber;
  // With several options the last one wins; with none the symbol is a NUMBER.
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const int k = info.params[i].kind;
    if (k >= kFirstOption && k <= kLastOption) kind = kOptionKinds[k - kFirstOption];
  }
  symInfo symbol;
  symbol.type = kind;
  symbol.name = name;
  if (kind == kKindNumber) {
    symbol.value = value;
  } else {
    // An address is split into a 16-bit offset and a segment: 21234H becomes value 1234H in
    // segment 2. A NUMBER keeps all 32 bits.
    symbol.value = value & 0xFFFF;
    symbol.segment = static_cast<BYTE>(value >> 16);
  }
  if (!symbols().addSymbol(symbol))
    app().ShowMessageId(symbols().getErrorNo(), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  RefreshSymbolViews();
}

// The first of user, public and then each unit's local symbols of that name, replaced by
// one with the new value.
void changeSymbol(CMainFrame& frame, MacroInfo& info) {
  const char* name = textOf(info, kKindName);
  DWORD value = 0;
  if (!name || !valueOf(info, value)) return;
  QuarnJ5& store = symbols();
  // Takes the symbol by value, so the name and type carry over and the caller's copy stays as
  // found.
  auto replaced = [value](symInfo symbol) {
    symbol.value = value;
    return symbol;
  };
  if (store.findFirstSymName(name, SYM_CLASS_USER | kListedKinds, "*")) {
    // The copy must be taken before the deletion, because the new symbol is built from it.
    const symInfo found = store.getSymNameInfo();
    store.delSymbol(found.name);
    store.addSymbol(replaced(found));
  } else if (store.findFirstSymName(name, SYM_CLASS_PUBLIC | kListedKinds, "*")) {
    const symInfo found = store.getSymNameInfo();
    store.delPubSym(found.name);
    store.setPubSym(replaced(found));
  } else {
    bool done = false;
    for (const CString& unit : unitNames()) {
      if (!store.findFirstSymName(name, SYM_CLASS_LOCAL | kListedKinds, unit.GetString())) continue;
      const symInfo found = store.getSymNameInfo();
      store.delLocalSym(found.name, unit.GetString());
      store.setLocalSym(replaced(found));
      done = true;
      // Only the first unit with a match is changed; a local symbol of the same name in a later
      // unit keeps its value.
      break;
    }
    if (!done) return MacroLogText(frame, "\r\nNo symbol");
  }
  RefreshSymbolViews();
}

// Every match of one class deleted: the search is made again after each deletion, and
// a deletion the store refuses ends the class with the store's error.
bool removeClass(const char* pattern, DWORD classBit, const char* unit,
                 const std::function<BOOL(const symInfo&)>& remove) {
  // The loop ends because each successful removal leaves one match fewer. A remove callback that
  // returned true without deleting would find the same symbol for ever.
  while (symbols().findFirstSymName(pattern, classBit | kListedKinds, unit)) {
    if (!remove(symbols().getSymNameInfo())) {
      app().ShowMessageId(symbols().getErrorNo(), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
      return false;
    }
  }
  return true;
}

void removeSymbols(CMainFrame&, MacroInfo& info) {
  const char* pattern = textOf(info, kKindName);
  if (!pattern) return;
  QuarnJ5& store = symbols();
  // The pattern "*" clears the user class in one call, and the comma expression then yields true.
  // Other patterns delete match by match.
  bool ok = std::string(pattern) == "*"
                ? (store.delSymbolAll(), true)
                : removeClass(pattern, SYM_CLASS_USER, "*", [&](const symInfo& s) { return store.delSymbol(s.name); });
  // From here on ok guards each class: user, public, local, segment, common. The first refusal
  // skips all the later ones, so one error is shown, and what was already deleted stays deleted.
  ok = ok && removeClass(pattern, SYM_CLASS_PUBLIC, "*", [&](const symInfo& s) { return store.delPubSym(s.name); });
  for (const CString& unit : unitNames()) {
    if (!ok) break;
    ok = removeClass(pattern, SYM_CLASS_LOCAL, unit.GetString(),
                     [&](const symInfo& s) { return store.delLocalSym(s.name, unit.GetString()); });
  }
  ok = ok && removeClass(pattern, SYM_CLASS_SEGMENT, "*", [&](const symInfo& s) { return store.delSegSym(s.name); });
  ok = ok && removeClass(pattern, SYM_CLASS_COMMON, "*", [&](const symInfo& s) { return store.delComSym(s.name); });
  // The views are refreshed after a refusal too, since earlier symbols may already be gone.
  RefreshSymbolViews();
}

}  // namespace

// The four bodies are local to this file, so the table is the way to reach them from outside.
void AddSymbolBodies(MacroBodyTable& bodies) {
  bodies[kCodeDsym] = displaySymbols;
  bodies[kCodeCsym] = changeSymbol;
  bodies[kCodeRsym] = removeSymbols;
  bodies[kCodeSsym] = setSymbol;
}
