// The four groups of extended memory regions that the Memory settings pages of both option
// sheets keep (ROM, RAM, NVRAM, NVRAM in code segment 0): the page's own copy of the four
// range lists, the typed start and end of each group, and Add and Del. Row i of a group's
// list always shows range i of its list, in ascending order of the start address.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "options/PageModel.h"
#include "ostra/OptionSets.h"

namespace ostra::options {

struct RangeGroup {
  int startEdit, endEdit, add, list, del;
};
// In the order of a set's range lists.
inline constexpr RangeGroup kRangeGroups[4] = {
    {1176, 1177, 1169, 1161, 1170},
    {1178, 1179, 1172, 1164, 1173},
    {1182, 1183, 1193, 1168, 1194},
    {1180, 1181, 1175, 1166, 1190},
};

// The row text of a range: both ends as segment addresses joined by " - ".
std::string RangeRowText(const CAdrsRangeNode& range);

class RangeGroups {
 public:
  // refuseZero: a start or end of 0 is refused with its message (the target sheet's rule).
  explicit RangeGroups(bool refuseZero) : m_bRefuseZero(refuseZero) {}

  void LoadFrom(const ConstRangeLists& lists);
  void StoreTo(const RangeLists& lists) const;

  // The group whose Add, Del or list has the id, or -1.
  static int GroupOfButton(int id);
  static int GroupOfList(int id);

  struct AddResult {
    LeaveCheck refusal;
    bool modified = false;
    int row = -1;  // the row the range went to, -1 when nothing was added
  };
  // Add of the group with the typed texts.
  AddResult Add(int group, const PageValues& typed);
  // Del of the group's selected row (-1 none); true when a row went.
  bool Delete(int group, int selectedRow);

  std::vector<std::string> Rows(int group) const;
  const CAdrsRangeCollection& List(int group) const { return m_lists[static_cast<std::size_t>(group)]; }
  // Add always, each Del exactly when its list has rows.
  ControlStates Enables() const;

 private:
  bool m_bRefuseZero;
  std::array<CAdrsRangeCollection, 4> m_lists;
};

}  // namespace ostra::options
