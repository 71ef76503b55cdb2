#include "symbols/SymbolListing.h"

namespace {

bool everyUnit(const CString& unit) { return unit.IsEmpty() || unit == "*"; }

}  // namespace

DWORD SymbolSearchMask(const SymbolFilter& filter) {
  DWORD mask = SymbolKindClassBits(filter.kind);
  for (int i = 0; i < kSymbolAttributes; ++i)
    if (filter.attributes[i]) mask |= SymbolAttributeBit(kListAttributeOrder[i]);
  return mask;
}

SymbolPage CSymbolListing::First(const SymbolFilter& filter) {
  m_filter = filter;
  m_active = true;
  m_units.clear();
  m_unitIndex = 0;
  m_skip = 0;
  if (filter.kind == SYMKIND_LOCAL && everyUnit(filter.unit))
    if (CStringList* units = m_store.getUnitAll())
      for (POSITION pos = units->GetHeadPosition(); pos;) m_units.push_back(units->GetNext(pos));
  return page();
}

SymbolPage CSymbolListing::More() {
  if (!m_active) return {};
  return page();
}

SymbolPage CSymbolListing::page() {
  SymbolPage result;
  const bool allUnits = m_filter.kind == SYMKIND_LOCAL && everyUnit(m_filter.unit);
  if (allUnits) {
    result.unitBoxEnabled = !m_units.empty();
    for (; m_unitIndex < m_units.size(); ++m_unitIndex, m_skip = 0)
      if (!collect(m_units[m_unitIndex], true, result.rows)) return result.more = true, result;
  } else {
    result.unitBoxEnabled = m_filter.kind == SYMKIND_LOCAL;
    const CString unit = everyUnit(m_filter.unit) || m_filter.kind == SYMKIND_RESERVED ? CString("*") : m_filter.unit;
    if (!collect(unit, false, result.rows)) return result.more = true, result;
  }
  m_active = false;
  return result;
}

bool CSymbolListing::collect(const CString& unit, bool unitInRow, std::vector<SymbolRow>& rows) {
  const CString pattern = m_filter.name.IsEmpty() ? CString("*") : m_filter.name;
  const DWORD mask = SymbolSearchMask(m_filter);
  DWORD seen = 0;
  for (BOOL found = m_store.findFirstSymName(pattern, mask, unit); found; found = m_store.findNextSymName(), ++seen) {
    if (seen < m_skip) continue;
    if (rows.size() >= kSymbolPageRows) {
      m_skip = seen;
      return false;
    }
    rows.push_back({m_store.getSymNameInfo(), unitInRow ? unit : CString()});
  }
  return true;
}
