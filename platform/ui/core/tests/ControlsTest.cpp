// The controls as plain objects: what the program and the user change, what each refuses,
// and what their owner hears.
#include <gtest/gtest.h>

#include "platform/ui/Slider.h"

#include "platform/ui/Dialog.h"

namespace {

// An owner that records what its controls tell it.
class CRecordingOwner : public CControlOwner {
 public:
  std::vector<std::string> heard;
  // Handed back as the result of each notification. Zero lets a change go on and 1 refuses it,
  // which the spin button test uses; plain control codes don't look at it.
  LRESULT answer = 0;
  BOOL OnControlCode(UINT id, UINT code) override {
    heard.push_back("code " + std::to_string(id) + " " + std::to_string(code));
    return TRUE;
  }
  BOOL OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) override {
    // The code is unsigned in the header; read as int, the notification codes print as the small
    // negative numbers the tests expect, such as -101.
    std::string line = "notify " + std::to_string(id) + " " + std::to_string(static_cast<int>(hdr->code));
    // Only this code is known here to come with an NMLISTVIEW, which begins with the NMHDR.
    // Casting the header of another notification could read past the end of its structure.
    if (hdr->code == LVN_ITEMCHANGED) {
      auto* change = reinterpret_cast<NMLISTVIEW*>(hdr);
      line += " item " + std::to_string(change->iItem) + " " + std::to_string(change->uOldState) + ">" +
              std::to_string(change->uNewState);
    }
    heard.push_back(line);
    *result = answer;
    return TRUE;
  }
  void OnControlFocus(CControl*) override {}
  void OnRadioChecked(CControl*) override {}
};

// Comparing rectangles as text shows all four edges in the message of a failed check.
std::string textOf(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// Every control gets the id 7, the first number in each recorded line. The control is given the
// owner's address, so the tests declare the owner first and it is destroyed last.
template <class Control>
void own(Control& control, CRecordingOwner& owner, DWORD style = 0) {
  control.SetOwner(&owner, 7);
  control.SetStyle(style);
}

}  // namespace

TEST(Controls, EditFieldsRefuseWhatTheirStyleAndLimitForbid) {
  struct Case {
    const char* name;
    DWORD style;
    // Zero means no limit, as "anything" with its eight characters passes. Other limits count
    // characters and not bytes: three kana fit a limit of 3 though they take more bytes in UTF-8.
    int limit;
    const char* typed;
    bool accepted;
    const char* valid = "";
  } cases[] = {
      {"plain", 0, 0, "anything", true},
      {"at the limit", 0, 4, "abcd", true},
      {"past the limit", 0, 4, "abcde", false},
      {"the limit counts characters", 0, 3, "あいう", true},
      {"read-only", ES_READONLY, 0, "x", false},
      {"digits in a number field", ES_NUMBER, 0, "0123", true},
      {"a letter in a number field", ES_NUMBER, 0, "12a", false},
      {"valid characters only", 0, 4, "1aF", true, "0123456789abcdefABCDEF"},
      {"a character not among the valid ones", 0, 4, "1g", false, "0123456789abcdefABCDEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingOwner owner;
    CEdit edit;
    own(edit, owner, c.style);
    edit.LimitText(c.limit);
    edit.SetValidChars(c.valid);
    // Text set by the program passes the checks that stop the user: "old" goes into the read-only
    // field, the number field and the one limited to hexadecimal digits. The owner isn't told of
    // it either.
    edit.SetWindowText("old");
    EXPECT_EQ(edit.OnUserText(c.typed), c.accepted);
    // A refusal is all or nothing: "12a" in a number field leaves "old" and not "12".
    EXPECT_EQ(edit.GetWindowText(), c.accepted ? c.typed : "old");
    EXPECT_EQ(owner.heard.size(), c.accepted ? 1u : 0u);
  }
  CEdit edit;
  edit.SetReadOnly(TRUE);
  EXPECT_TRUE(edit.IsReadOnly());
  edit.SetReadOnly(FALSE);
  EXPECT_TRUE(edit.OnUserText("typed"));
}

TEST(Controls, ComboBoxesKeepTheirEntriesSelectionAndEditText) {
  CRecordingOwner owner;
  CComboBox combo;
  own(combo, owner, CBS_DROPDOWN | CBS_SORT);
  EXPECT_EQ(combo.AddString("beta"), 0);
  // The returned index is the sorted place, so "beta" moves from 0 to 1 and an index kept from an
  // earlier call may no longer fit.
  EXPECT_EQ(combo.AddString("Alpha"), 0) << "sorted without regard to case";
  EXPECT_EQ(combo.AddString("gamma"), 2);
  // With three entries, index 5 lies past the end and is an error; the box does not append in its
  // place.
  EXPECT_EQ(combo.InsertString(5, "late"), CB_ERR);
  EXPECT_EQ(combo.FindStringExact(-1, "BETA"), 1);
  // The search begins after the given index, so it looks at entry 2 first and then goes on from
  // entry 0.
  EXPECT_EQ(combo.FindStringExact(1, "alpha"), 0) << "the search wraps round";
  EXPECT_EQ(combo.FindStringExact(-1, "bet"), CB_ERR) << "exact, not a prefix";
  EXPECT_EQ(combo.SetCurSel(2), 2);
  EXPECT_EQ(combo.GetWindowText(), "gamma");
  // The return value is the number of entries left. Deleting entry 0 moves "gamma" from 2 to 1,
  // and the selection goes with it.
  EXPECT_EQ(combo.DeleteString(0), 2);
  EXPECT_EQ(combo.GetCurSel(), 1) << "the selection follows its entry";
  CString text;
  combo.GetLBText(1, text);
  EXPECT_EQ(text, "gamma");
  // Here the selected entry itself is deleted, so nothing stays selected.
  EXPECT_EQ(combo.DeleteString(1), 1);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  combo.LimitText(3);
  EXPECT_FALSE(combo.OnUserText("long"));
  EXPECT_TRUE(combo.OnUserText("abc"));
  combo.OnUserSelect(0);
  EXPECT_EQ(combo.GetWindowText(), "beta");
  // The accepted text and the user's selection give one code each. The refused "long" gives none,
  // nor do the program's own AddString, SetCurSel and DeleteString.
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"code 7 5", "code 7 1"}));

  CComboBox dropList;
  dropList.SetStyle(CBS_DROPDOWNLIST);
  dropList.AddString("b");
  dropList.AddString("a");
  EXPECT_EQ(dropList.GetCurSel(), CB_ERR);
  EXPECT_FALSE(dropList.OnUserText("typed")) << "a drop-list has no edit text of its own";
  EXPECT_EQ(dropList.FindStringExact(-1, "a"), 1) << "unsorted keeps the order of adding";
}

TEST(Controls, ListBoxesSortFindColourAndNotify) {
  CRecordingOwner owner;
  CListBox box;
  own(box, owner, LBS_SORT);
  // The expected order is adc, Port, timer. A comparison by character code would put the capital P
  // first.
  for (const char* text : {"timer", "Port", "adc"}) box.AddString(text);
  CString text;
  box.GetText(0, text);
  EXPECT_EQ(text, "adc");
  box.GetText(2, text);
  EXPECT_EQ(text, "timer");
  EXPECT_EQ(box.FindStringExact(-1, "PORT"), 1);
  EXPECT_EQ(box.SetItemColors(1, RGB(255, 0, 0), RGB(0, 0, 0)), 0);
  EXPECT_EQ(box.SetItemColors(9, 0, 0), LB_ERR);
  COLORREF fore = 0, back = 0;
  EXPECT_TRUE(box.RowColors(1, &fore, &back));
  EXPECT_EQ(fore, RGB(255, 0, 0));
  EXPECT_FALSE(box.RowColors(0, &fore, &back)) << "the system's colours";
  box.SetHorizontalExtent(500);
  EXPECT_EQ(box.GetHorizontalExtent(), 500);
  box.OnUserSelect(2);
  // A double click also moves the selection to its row, but the owner hears one double-click code
  // and no selection code for it.
  box.OnUserDoubleClick(0);
  box.OnUserSelect(5);  // no such row: nothing happens
  EXPECT_EQ(box.GetCurSel(), 0);
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"code 7 1", "code 7 2"}));
  EXPECT_EQ(box.DeleteString(0), 2);
  EXPECT_EQ(box.GetCurSel(), LB_ERR);
}

TEST(Controls, ListControlSelectionFindAndNotifications) {
  struct Case {
    const char* name;
    DWORD style;
    BOOL extend;
    std::vector<int> selected;
  } cases[] = {
      {"multiple selection extends with Ctrl", 0, TRUE, {0, 2}},
      {"a plain click selects only the row", 0, FALSE, {2}},
      {"single selection never extends", LVS_SINGLESEL, TRUE, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingOwner owner;
    CListCtrl list;
    own(list, owner, LVS_REPORT | c.style);
    list.InsertColumn(0, "Name");
    for (const char* text : {"main", "start", "loop"}) list.SetItemData(list.InsertItem(list.GetItemCount(), text), 10);
    list.SetItemData(2, 30);
    list.OnUserSelect(0, FALSE);
    list.OnUserSelect(2, c.extend);
    std::vector<int> selected;
    // The search begins after the given row, so -1 takes in row 0, and passing each hit back in
    // walks the selected rows until -1 says there are no more.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i != -1; i = list.GetNextItem(i, LVNI_SELECTED)) selected.push_back(i);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(list.GetSelectedCount(), c.selected.size());
    // The focus follows the last row clicked, even when Ctrl keeps row 0 selected, so selection
    // and focus have to be tracked apart.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2) << "one row has the focus";
    EXPECT_EQ(list.GetItemState(0, LVIS_FOCUSED), 0u);
  }
  CRecordingOwner owner;
  CListCtrl list;
  own(list, owner, LVS_REPORT);
  list.InsertColumn(0, "Name");
  for (const char* text : {"main", "start", "main"}) list.InsertItem(list.GetItemCount(), text);
  list.SetItemData(1, 77);
  LVFINDINFO byText{LVFI_STRING, "MAIN", 0};
  EXPECT_EQ(list.FindItem(&byText), 0);
  EXPECT_EQ(list.FindItem(&byText, 0), 2) << "after the start row";
  LVFINDINFO byData{LVFI_PARAM, nullptr, 77};
  // With LVFI_PARAM the row's data is compared, so the text pointer may be null.
  EXPECT_EQ(list.FindItem(&byData), 1);
  LVFINDINFO none{LVFI_STRING, "stop", 0};
  EXPECT_EQ(list.FindItem(&none), -1);
  EXPECT_FALSE(list.EnsureVisible(3, FALSE));
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);  // unchanged: nobody hears of it
  // Row -1 applies the change to all rows. Only row 1 was selected, so just one further
  // notification is heard, with the selected bit going from 2 to 0.
  list.SetItemState(-1, 0, LVIS_SELECTED);
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"notify 7 -101 item 1 0>2", "notify 7 -101 item 1 2>0"}));
}

TEST(Controls, ASliderKeepsItsPositionInItsRangeAndTellsItsOwnerOfEachMove) {
  CRecordingOwner owner;
  CSliderCtrl slider;
  own(slider, owner);
  // The ends are given in reverse, and the slider works with 20 to 100: position 5 becomes 20, and
  // a move to 140 becomes 100.
  slider.SetRange(100, 20);
  slider.SetPos(5);
  EXPECT_EQ(slider.GetPos(), 20) << "clamped into the range, whichever way it was given";
  slider.OnUserMove(140, TB_THUMBTRACK);
  EXPECT_EQ(slider.GetPos(), 100);
  EXPECT_EQ(slider.GetLastCode(), TB_THUMBTRACK);
  slider.OnUserMove(42, TB_THUMBPOSITION);
  EXPECT_EQ(slider.GetPos(), 42);
  // The two moves by the user are heard, the clamped one included; SetRange and SetPos by the
  // program are not.
  EXPECT_EQ(owner.heard.size(), 2u);
  EXPECT_EQ(owner.heard.back(), "code 7 " + std::to_string(SLN_MOVED));
}

TEST(Controls, SpinButtonsAndTabsAskTheirOwnerFirst) {
  CRecordingOwner owner;
  CSpinButtonCtrl spin;
  own(spin, owner);
  spin.SetRange32(-5, 5);
  // The return value is the position before the call, hence 0, while the new position is 9 cut to
  // 5.
  EXPECT_EQ(spin.SetPos32(9), 0);
  EXPECT_EQ(spin.GetPos32(), 5) << "clamped";
  owner.answer = 1;  // refuse
  spin.OnUserStep(-1);
  EXPECT_EQ(spin.GetPos32(), 5);
  owner.answer = 0;
  spin.OnUserStep(-1);
  EXPECT_EQ(spin.GetPos32(), 4);

  CTabCtrl tabs;
  own(tabs, owner);
  EXPECT_EQ(tabs.InsertItem(0, "one"), 0);
  EXPECT_EQ(tabs.InsertItem(9, "two"), 1) << "past the end appends";
  EXPECT_EQ(tabs.InsertItem(-1, "bad"), -1);
  char buffer[3];
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  // The size includes the closing null, so three places hold two characters of "one".
  item.cchTextMax = 3;
  EXPECT_TRUE(tabs.GetItem(0, &item));
  EXPECT_STREQ(buffer, "on") << "cut to the buffer";
  // The return value is the former selection; -1 shows that inserting tabs chooses none of them.
  EXPECT_EQ(tabs.SetCurSel(1), -1);
  // The owner is shared with the spin button above, whose notifications would otherwise stand at
  // the front of the list.
  owner.heard.clear();
  tabs.OnUserSelect(1);  // the tab already chosen: nobody asked
  tabs.OnUserSelect(0);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  // -552 asks before the change and -551 reports after it. The owner's answer was set back to 0
  // above, so the change is allowed.
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"notify 7 -552", "notify 7 -551"}));
  EXPECT_TRUE(tabs.DeleteItem(0));
  EXPECT_EQ(tabs.GetCurSel(), -1);

  struct Adjust {
    DWORD style;
    RECT display;
  } adjusts[] = {{0, {2, 24, 98, 78}}, {TCS_BOTTOM, {2, 2, 98, 56}}};
  for (const Adjust& a : adjusts) {
    CTabCtrl strip;
    strip.SetStyle(a.style);
    RECT r{0, 0, 100, 80};
    // FALSE turns the control's rectangle into the area for the page, TRUE does the reverse. The
    // tab strip and border take 24 pixels on the strip's side and 2 on the others: the bottom
    // style gives 80 - 24 = 56.
    strip.AdjustRect(FALSE, &r);
    EXPECT_EQ(textOf(r), textOf(a.display)) << a.style;
    strip.AdjustRect(TRUE, &r);
    EXPECT_EQ(textOf(r), "0,0,100,80") << "and back";
  }
}
