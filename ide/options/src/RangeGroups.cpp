/*
 * Keeps four lists of address ranges while a page edits them: LoadFrom copies them in, StoreTo
 * copies them out, and the edits in between touch only the copies. Control ids are turned into a
 * group index through kRangeGroups, and the same index picks the list in m_lists. Rows are counted
 * by position in the list, so a row number can go stale after an Add or Delete.
 */
#include "options/RangeGroups.h"

#include "options/FieldChecks.h"
#include "ostra/AddressText.h"

namespace ostra::options {

namespace {

// Zero-based position of the first equal range, or -1. The count matches the order in which Rows
// lists the ranges.
int indexOf(const CAdrsRangeCollection& list, const CAdrsRangeNode& range) {
  int index = 0;
  for (POSITION pos = list.GetHeadPosition(); pos; ++index)
    if (list.GetNext(pos) == range) return index;
  return -1;
}

}  // namespace

std::string RangeRowText(const CAdrsRangeNode& range) {
  return FormatSegmentAddress(range.m_dwStart) + " - " + FormatSegmentAddress(range.m_dwEnd);
}

void RangeGroups::LoadFrom(const ConstRangeLists& lists) {
  for (std::size_t i = 0; i < m_lists.size(); ++i) m_lists[i] = *lists[i];
}

void RangeGroups::StoreTo(const RangeLists& lists) const {
  for (std::size_t i = 0; i < m_lists.size(); ++i) *lists[i] = m_lists[i];
}

int RangeGroups::GroupOfButton(int id) {
  for (int g = 0; g < 4; ++g)
    if (kRangeGroups[g].add == id || kRangeGroups[g].del == id) return g;
  return -1;
}

int RangeGroups::GroupOfList(int id) {
  for (int g = 0; g < 4; ++g)
    if (kRangeGroups[g].list == id) return g;
  return -1;
}

// Start is parsed before end, so two unreadable texts put the focus on the start edit. A duplicate
// returns without a refusal and without a row being assigned.
RangeGroups::AddResult RangeGroups::Add(int group, const PageValues& typed) {
  const RangeGroup& g = kRangeGroups[group];
  AddResult result;
  const ParsedAddress start = ParseSegmentAddress(typed.Text(g.startEdit).str());
  if (!start.valid) {
    result.refusal = FieldRefusal{IDS_INVALID_VALUE, typed.Text(g.startEdit).str(), {}, g.startEdit};
    return result;
  }
  const ParsedAddress end = ParseSegmentAddress(typed.Text(g.endEdit).str());
  if (!end.valid) {
    result.refusal = FieldRefusal{IDS_INVALID_VALUE, typed.Text(g.endEdit).str(), {}, g.endEdit};
    return result;
  }
  // Two readable texts change the page even when the range is refused or already there.
  result.modified = true;
  if (m_bRefuseZero && (start.value == 0 || end.value == 0)) {
    result.refusal = FieldRefusal{IDS_VALUE_ABOVE_ZERO, {}, {}, start.value == 0 ? g.startEdit : g.endEdit};
    return result;
  }
  CAdrsRangeCollection& list = m_lists[static_cast<std::size_t>(group)];
  const CAdrsRangeNode range{start.value, end.value};
  if (indexOf(list, range) >= 0) return result;
  list.InsertInOrder(range);
  // InsertInOrder picks the place, so the row has to be looked up afterwards.
  result.row = indexOf(list, range);
  return result;
}

bool RangeGroups::Delete(int group, int selectedRow) {
  CAdrsRangeCollection& list = m_lists[static_cast<std::size_t>(group)];
  // Keeps the walk below inside the list: for row 2 of 3, two GetNext calls leave pos on the third
  // node.
  if (selectedRow < 0 || selectedRow >= list.GetCount()) return false;
  POSITION pos = list.GetHeadPosition();
  for (int i = 0; i < selectedRow; ++i) list.GetNext(pos);
  list.RemoveAt(pos);
  return true;
}

std::vector<std::string> RangeGroups::Rows(int group) const {
  std::vector<std::string> rows;
  const CAdrsRangeCollection& list = m_lists[static_cast<std::size_t>(group)];
  for (POSITION pos = list.GetHeadPosition(); pos;) rows.push_back(RangeRowText(list.GetNext(pos)));
  return rows;
}

// A group's delete button needs at least one range in its list; its add button has no condition.
ControlStates RangeGroups::Enables() const {
  ControlStates states;
  for (std::size_t g = 0; g < 4; ++g) {
    states.emplace_back(kRangeGroups[g].add, true);
    states.emplace_back(kRangeGroups[g].del, !m_lists[g].IsEmpty());
  }
  return states;
}

}  // namespace ostra::options
