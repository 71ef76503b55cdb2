#include "files/SfrVariables.h"

#include "files/DclInfo.h"
#include "target/SfrMap.h"

namespace {

constexpr DWORD kReservedDataSymbols = 0x100002;
constexpr DWORD kLoadDebugInfo = 0x04;
constexpr BYTE kCharType = 0;
constexpr BYTE kShortType = 8;

struct SfrVariable {
  CString name;
  DWORD size = 0;
  DWORD address = 0;
  BYTE segment = 0;
  bool array = false;
};

// The first area named like the symbol or holding its offset (segments are not compared).
const CSfrInfoNode* areaOf(const CNqBaseApp& app, const symInfo& symbol) {
  if (!app.m_pSfrAreas) return nullptr;
  DWORD offset = symbol.value & 0xFFFF;
  for (POSITION pos = app.m_pSfrAreas->GetHeadPosition(); pos;) {
    const CSfrInfoNode& area = app.m_pSfrAreas->GetNext(pos);
    if (area.name == symbol.name || (area.start.m_dwOffset <= offset && offset <= area.end.m_dwOffset)) return &area;
  }
  return nullptr;
}

// The variable the symbol gives, if any.
bool variableOf(const CNqBaseApp& app, const symInfo& symbol, SfrVariable& v) {
  const CSfrMapNode* record = app.m_pSfrAreaInfo ? app.m_pSfrAreaInfo->FindByOffset(symbol.value) : nullptr;
  if (const CSfrInfoNode* area = areaOf(app, symbol)) {
    if (record && !(record->m_wValue & (SFR_WORD_READ | SFR_BYTE_READ))) return false;
    DWORD start = area->start.GetLinear(), end = area->end.GetLinear();
    // An area whose start lies above its end sizes no array.
    if (start > end) return false;
    v = {area->name, end - start + 1, area->start.m_dwOffset, area->start.m_nSegment, true};
    return true;
  }
  if (symbol.type != 1 || !record) return false;
  v = {symbol.name, 1, symbol.value, symbol.segment, false};
  int index = -1;
  const SfrNameEntry* entry = g_pDclInfo ? g_pDclInfo->sfrNames->FindSfrIndexByName(symbol.name.GetString(), index) : nullptr;
  if (!entry) return true;
  if (entry->accessMark == 2 && (record->m_wValue & SFR_WORD_READ)) return v.size = 2, true;
  return entry->accessMark == 0 && (record->m_wValue & SFR_BYTE_READ);
}

}  // namespace

int DeriveSfrVariables(CNqBaseApp& app, QuarnJ5& store, DWORD loadFlags) {
  if (!store.findFirstSymName("*", kReservedDataSymbols, "*")) return 1;
  HierarchyList type;
  do {
    SfrVariable v;
    if (!variableOf(app, store.getSymNameInfo(), v)) continue;
    if (v.array) type.AddTail(Hierarchy{1, static_cast<WORD>(v.size)});
    type.AddTail(Hierarchy{0, v.size == 2 && !v.array ? kShortType : kCharType});
    if (loadFlags & kLoadDebugInfo) {
      store.setSfr(1, 0x42, v.size, v.address, v.segment, v.name.GetString(), &type);
      app.m_bCDebugInfo = 1;
    }
    type.RemoveAll();
  } while (store.findNextSymName());
  return 1;
}
