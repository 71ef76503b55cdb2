#include "ostra/SetCollections.h"

namespace ostra {

void CAdrsRangeCollection::InsertInOrder(const CAdrsRangeNode& range) {
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION at = pos;
    CAdrsRangeNode& node = GetNext(pos);
    if (node.m_dwStart > range.m_dwStart) {
      InsertBefore(at, range);
      return;
    }
    if (node.m_dwStart == range.m_dwStart) {
      if (node.m_dwEnd == range.m_dwEnd)
        node = range;
      else if (node.m_dwEnd > range.m_dwEnd)
        InsertBefore(at, range);
      else
        InsertAfter(at, range);
      return;
    }
  }
  AddTail(range);
}

bool CAdrsRangeCollection::FindRange(const CAdrsRangeNode& range, CAdrsRangeNode& found) const {
  if (POSITION pos = Find(range)) {
    found = GetAt(pos);
    return true;
  }
  return false;
}

void CAdrsRangeCollection::RemoveRange(const CAdrsRangeNode& range) {
  if (POSITION pos = Find(range)) RemoveAt(pos);
}

void CProjectMacroCollection::InsertOrReplace(const CBuildMacroNode& macro) {
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION at = pos;
    CBuildMacroNode& node = GetNext(pos);
    int order = node.m_strName.Compare(macro.m_strName);
    if (order == 0) {
      node = macro;
      return;
    }
    if (order > 0) {
      InsertBefore(at, macro);
      return;
    }
  }
  AddTail(macro);
}

}  // namespace ostra
