// The symbol tables of the assembler-level store: one name map per kind (one local map
// per unit) and the value map, which files every stored record under its linear value in
// insertion order. Name searches walk the classes of a mask in a fixed order and resume
// inside a map where the last match was found; value searches walk one value's chain.

#include "ambrel/CAsmDbgInfo.h"

namespace {

struct TypeRow {
  DWORD maskBit;
  DWORD segmentStride;  // bit types count 8 addresses per byte
};

// Indexed by symbol type code 0 to 12.
constexpr TypeRow kTypes[] = {
    {0x1, 0x10000},   {0x2, 0x10000},   {0x4, 0x80000},  {0x8, 0x10000},  {0x10, 0x80000},
    {0x20, 0},        {0x40, 0x80000},  {0x80, 0x10000}, {0x400, 0x10000}, {0x800, 0x80000},
    {0x100, 0x10000}, {0x200, 0x80000}, {0x1000, 0x10000},
};
constexpr BYTE kTypeCount = sizeof kTypes / sizeof kTypes[0];

struct ClassRow {
  DWORD bit;
  int kind;
};
constexpr ClassRow kNameOrder[] = {
    {SYM_CLASS_LOCAL, SYM_LOCAL},   {SYM_CLASS_RESERVED, SYM_RESERVED}, {SYM_CLASS_USER, SYM_USER},
    {SYM_CLASS_PUBLIC, SYM_PUBLIC}, {SYM_CLASS_COMMON, SYM_COMMON},     {SYM_CLASS_SEGMENT, SYM_SEGMENT},
};
constexpr ClassRow kValueOrder[] = {
    {SYM_CLASS_LOCAL, SYM_LOCAL},   {SYM_CLASS_USER, SYM_USER},       {SYM_CLASS_PUBLIC, SYM_PUBLIC},
    {SYM_CLASS_COMMON, SYM_COMMON}, {SYM_CLASS_SEGMENT, SYM_SEGMENT}, {SYM_CLASS_RESERVED, SYM_RESERVED},
};

bool isNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == '?' || c == '_';
}
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

bool isValidName(const CString& name) {
  if (name.IsEmpty() || !isNameStart(name[0])) return false;
  for (int i = 1; i < name.GetLength(); ++i)
    if (!isNameChar(name[i])) return false;
  return true;
}

symInfo* lookupSym(const CMapDbgInfoString& map, const char* name) {
  void* value = nullptr;
  return map.Lookup(name, value) ? static_cast<symInfo*>(value) : nullptr;
}

}  // namespace

DWORD CAsmDbgInfo::typeMaskBit(BYTE type) { return type < kTypeCount ? kTypes[type].maskBit : 0; }

DWORD CAsmDbgInfo::linearValue(const symInfo& sym) {
  if (sym.type >= kTypeCount) return sym.value;
  return sym.segment * kTypes[sym.type].segmentStride + sym.value;
}

CMapDbgInfoString* CAsmDbgInfo::mapOfKind(int kind) {
  switch (kind) {
    case SYM_SEGMENT: return &m_segSyms;
    case SYM_COMMON: return &m_comSyms;
    case SYM_PUBLIC: return &m_pubSyms;
    case SYM_RESERVED: return &m_rsrvSyms;
    case SYM_USER: return &m_userSyms;
    default: return nullptr;
  }
}

BOOL CAsmDbgInfo::setSymNameMap(CMapDbgInfoString& map, const symInfo& sym, int kind) {
  if (!isValidName(sym.name)) {
    setError(DBG_ERR_BAD_NAME);
    return FALSE;
  }
  if (lookupSym(map, sym.name)) {
    setError(DBG_ERR_DEFINED);
    return FALSE;
  }
  auto* stored = new symInfo(sym);
  map.SetAt(stored->name, stored);
  setSymValueMap(stored, kind);
  return TRUE;
}

void CAsmDbgInfo::setSymValueMap(symInfo* sym, int kind) {
  symValueInfo*& entry = m_values[linearValue(*sym)];
  if (!entry) entry = new symValueInfo;
  symValueNode** tail = &entry->head;
  while (*tail) tail = &(*tail)->next;
  *tail = new symValueNode{kind, sym, nullptr};
  ++entry->count;
}

BOOL CAsmDbgInfo::delSymValue(const symInfo* sym) {
  DWORD key = linearValue(*sym);
  symValueInfo* entry = nullptr;
  if (!m_values.Lookup(key, entry)) return FALSE;
  for (symValueNode** link = &entry->head; *link; link = &(*link)->next) {
    if ((*link)->sym != sym) continue;
    symValueNode* gone = *link;
    *link = gone->next;
    delete gone;
    if (--entry->count == 0) {
      // A value search under way must not walk a freed entry.
      if (m_valueSearch.entry == entry) m_valueSearch.entry = nullptr;
      m_values.RemoveKey(key);
      delete entry;
    }
    return TRUE;
  }
  return FALSE;
}

// Removes every record of the map from the value map and frees it; 0 when a record was
// missing from the value map (error 8).
BOOL CAsmDbgInfo::removeSymNameMap(CMapDbgInfoString& map) {
  BOOL ok = TRUE;
  for (POSITION pos = map.GetStartPosition(); pos;) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    auto* sym = static_cast<symInfo*>(value);
    if (!delSymValue(sym)) {
      setError(DBG_ERR_NO_SYMBOL);
      ok = FALSE;
    }
    delete sym;
  }
  map.RemoveAll();
  return ok;
}

BOOL CAsmDbgInfo::deleteFrom(CMapDbgInfoString& map, const char* name) {
  symInfo* sym = lookupSym(map, name);
  if (!sym) {
    setError(DBG_ERR_NO_SYMBOL);
    return FALSE;
  }
  BOOL ok = delSymValue(sym);
  if (!ok) setError(DBG_ERR_NO_SYMBOL);
  map.RemoveKey(name);
  delete sym;
  return ok;
}

BOOL CAsmDbgInfo::changeIn(CMapDbgInfoString& map, const symInfo& sym, int kind) {
  symInfo* old = lookupSym(map, sym.name);
  if (!old) {
    setError(DBG_ERR_NO_NAME);
    return FALSE;
  }
  if (!delSymValue(old)) {
    setError(DBG_ERR_NO_SYMBOL);
    return FALSE;
  }
  map.RemoveKey(sym.name);
  delete old;
  return setSymNameMap(map, sym, kind);
}

BOOL CAsmDbgInfo::setSegSym(const symInfo& sym) {
  if (sym.name.IsEmpty()) return TRUE;
  if (lookupSym(m_rsrvSyms, sym.name) || lookupSym(m_pubSyms, sym.name)) {
    setError(DBG_ERR_DEFINED);
    return FALSE;
  }
  if (lookupSym(m_segSyms, sym.name)) return TRUE;
  return setSymNameMap(m_segSyms, sym, SYM_SEGMENT);
}

BOOL CAsmDbgInfo::setComSym(const symInfo& sym) {
  if (sym.name.IsEmpty()) return TRUE;
  if (lookupSym(m_rsrvSyms, sym.name)) {
    setError(DBG_ERR_DEFINED);
    return FALSE;
  }
  if (lookupSym(m_pubSyms, sym.name)) return TRUE;
  if (symInfo* old = lookupSym(m_comSyms, sym.name)) {
    if (old->size >= sym.size) return TRUE;
    deleteFrom(m_comSyms, sym.name);
  }
  return setSymNameMap(m_comSyms, sym, SYM_COMMON);
}

BOOL CAsmDbgInfo::setPubSym(const symInfo& sym) {
  if (sym.name.IsEmpty()) return TRUE;
  if (lookupSym(m_rsrvSyms, sym.name) || lookupSym(m_segSyms, sym.name)) {
    setError(DBG_ERR_DEFINED);
    return FALSE;
  }
  if (lookupSym(m_comSyms, sym.name)) deleteFrom(m_comSyms, sym.name);
  return setSymNameMap(m_pubSyms, sym, SYM_PUBLIC);
}

BOOL CAsmDbgInfo::setRsrvSym(const symInfo& sym) {
  if (sym.name.IsEmpty() || lookupSym(m_rsrvSyms, sym.name)) return TRUE;
  return setSymNameMap(m_rsrvSyms, sym, SYM_RESERVED);
}

BOOL CAsmDbgInfo::setLocalSym(const symInfo& sym) {
  if (sym.name.IsEmpty()) return TRUE;
  if (!m_curUnit) {
    setError(DBG_ERR_NO_UNIT);
    return FALSE;
  }
  if (lookupSym(m_rsrvSyms, sym.name)) {
    setError(DBG_ERR_DEFINED);
    return FALSE;
  }
  if (lookupSym(m_curUnit->localSyms, sym.name)) return TRUE;
  return setSymNameMap(m_curUnit->localSyms, sym, SYM_LOCAL);
}

BOOL CAsmDbgInfo::addSymbol(const symInfo& sym) {
  if (sym.name.IsEmpty()) return TRUE;
  // The name is a pattern here: a "?" in it is refused when any symbol matches.
  DWORD before = m_errorNo;
  if (findFirstSymName(sym.name, 0xFFFFFFFF, "*")) {
    setError(DBG_ERR_DEFINED);
    return FALSE;
  }
  // The search's own "no match" is no failure of this operation.
  m_errorNo = before;
  return setSymNameMap(m_userSyms, sym, SYM_USER);
}

BOOL CAsmDbgInfo::delSegSym(const char* name) { return deleteFrom(m_segSyms, name); }
BOOL CAsmDbgInfo::delComSym(const char* name) { return deleteFrom(m_comSyms, name); }
BOOL CAsmDbgInfo::delPubSym(const char* name) { return deleteFrom(m_pubSyms, name); }
BOOL CAsmDbgInfo::delRsrvSym(const char* name) { return deleteFrom(m_rsrvSyms, name); }
BOOL CAsmDbgInfo::delSymbol(const char* name) { return deleteFrom(m_userSyms, name); }

BOOL CAsmDbgInfo::delLocalSym(const char* name, const char* unitName) {
  unitInfo* unit = unitNamed(unitName);
  if (!unit) return FALSE;
  return deleteFrom(unit->localSyms, name);
}

BOOL CAsmDbgInfo::delLocalSym(const char* name, DWORD address) {
  unitInfo* unit = unitOfAddress(address);
  return unit ? deleteFrom(unit->localSyms, name) : FALSE;
}

BOOL CAsmDbgInfo::changeSegSym(const symInfo& sym) { return changeIn(m_segSyms, sym, SYM_SEGMENT); }
BOOL CAsmDbgInfo::changeComSym(const symInfo& sym) { return changeIn(m_comSyms, sym, SYM_COMMON); }
BOOL CAsmDbgInfo::changePubSym(const symInfo& sym) { return changeIn(m_pubSyms, sym, SYM_PUBLIC); }
BOOL CAsmDbgInfo::changeRsrvSym(const symInfo& sym) { return changeIn(m_rsrvSyms, sym, SYM_RESERVED); }
BOOL CAsmDbgInfo::changeSymbol(const symInfo& sym) { return changeIn(m_userSyms, sym, SYM_USER); }

BOOL CAsmDbgInfo::changeLocalSym(const symInfo& sym, const char* unitName) {
  unitInfo* unit = unitNamed(unitName);
  if (!unit) return FALSE;
  return changeIn(unit->localSyms, sym, SYM_LOCAL);
}

BOOL CAsmDbgInfo::changeLocalSym(const symInfo& sym, DWORD address) {
  unitInfo* unit = unitOfAddress(address);
  return unit ? changeIn(unit->localSyms, sym, SYM_LOCAL) : FALSE;
}

BOOL CAsmDbgInfo::delSymbolAll() { return removeSymNameMap(m_userSyms); }

BOOL CAsmDbgInfo::findFirstSymName(const char* pattern, DWORD mask, const char* unitPattern) {
  m_nameSearch = NameSearch{};
  m_nameSearch.active = true;
  m_nameSearch.pattern = pattern;
  m_nameSearch.mask = mask;
  m_nameSearch.unitPattern = unitPattern;
  return findNextSymName();
}

BOOL CAsmDbgInfo::findFirstSymName(const char* pattern, DWORD mask, DWORD address) {
  // An address in no unit gives the empty unit pattern, which matches no unit.
  CString unitPattern = findAsmUnitName(address) ? m_unitName : CString();
  return findFirstSymName(pattern, mask, unitPattern);
}

// One map's next candidate of the wanted types: the map's own search resumes when the
// same kind was searched last, else starts afresh.
symInfo* CAsmDbgInfo::findSymName(CMapDbgInfoString& map, int kind, DWORD mask, const char* pattern) {
  symInfo* sym = nullptr;
  BOOL found = m_nameSearch.kind == kind ? map.findNextString(sym) : map.findFirstString(pattern, sym);
  m_nameSearch.kind = kind;
  while (found && !(typeMaskBit(sym->type) & mask & 0xFFFF)) found = map.findNextString(sym);
  return found ? sym : nullptr;
}

// The local class: the units matching the unit pattern, each unit's map in turn.
symInfo* CAsmDbgInfo::nextLocalMatch() {
  NameSearch& s = m_nameSearch;
  for (;;) {
    if (!s.unit) {
      unitInfo* unit = nullptr;
      BOOL more = s.unitWalkStarted ? m_units.findNextString(unit) : m_units.findFirstString(s.unitPattern, unit);
      s.unitWalkStarted = true;
      if (!more) return nullptr;
      s.unit = unit;
      s.kind = 0;
    }
    if (symInfo* sym = findSymName(s.unit->localSyms, SYM_LOCAL, s.mask, s.pattern)) return sym;
    s.unit = nullptr;
  }
}

BOOL CAsmDbgInfo::findNextSymName() {
  NameSearch& s = m_nameSearch;
  if (!s.active) {
    setError(DBG_ERR_NO_NAME);
    return FALSE;
  }
  for (const ClassRow& row : kNameOrder) {
    if (!(s.mask & row.bit) || (s.exhausted & row.bit)) continue;
    symInfo* sym = row.kind == SYM_LOCAL ? nextLocalMatch()
                                          : findSymName(*mapOfKind(row.kind), row.kind, s.mask, s.pattern);
    if (sym) {
      m_nameMatch = *sym;
      return TRUE;
    }
    s.exhausted |= row.bit;
    s.kind = 0;
  }
  s.active = false;
  setError(DBG_ERR_NO_NAME);
  return FALSE;
}

BOOL CAsmDbgInfo::findFirstSymValue(DWORD value, DWORD mask) {
  m_valueSearch = ValueSearch{};
  m_valueSearch.active = true;
  m_valueSearch.value = value;
  m_valueSearch.mask = mask;
  m_values.Lookup(value, m_valueSearch.entry);
  return findNextSymValue();
}

// The next node of the value's chain of this kind and of a type in the mask.
symInfo* CAsmDbgInfo::findSymValue(int kind, DWORD mask) {
  ValueSearch& s = m_valueSearch;
  if (!s.entry) return nullptr;
  int start = s.kind == kind ? s.index + 1 : 0;
  int index = 0;
  for (symValueNode* node = s.entry->head; node; node = node->next, ++index) {
    if (index < start || node->kind != kind || !(typeMaskBit(node->sym->type) & mask & 0xFFFF)) continue;
    s.kind = kind;
    s.index = index;
    return node->sym;
  }
  return nullptr;
}

BOOL CAsmDbgInfo::findNextSymValue() {
  ValueSearch& s = m_valueSearch;
  if (s.active) {
    for (const ClassRow& row : kValueOrder) {
      if (!(s.mask & row.bit) || (s.exhausted & row.bit)) continue;
      if (symInfo* sym = findSymValue(row.kind, s.mask)) {
        m_valueMatch = *sym;
        return TRUE;
      }
      s.exhausted |= row.bit;
    }
    s.active = false;
  }
  setError(DBG_ERR_NO_VALUE);
  return FALSE;
}
