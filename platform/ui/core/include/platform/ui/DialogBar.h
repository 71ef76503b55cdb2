// A control bar built from a dialog template: its labels, buttons and drop-down lists side
// by side along an edge of a frame. A button's click reaches the frame as the button's
// command, a choice in a list as the list's CBN_SELCHANGE; the program changes a label's
// text and a list's entries and selection by their ids.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/Frame.h"
#include "platform/ui/Resources.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  // FALSE when the template is not in the resources.
  BOOL Create(CFrameWnd* parent, UINT templateId, DWORD style, UINT barId);
  const DialogDef* Template() const { return m_pTemplate; }

  void SetDlgItemText(UINT id, LPCTSTR text);
  // The control's text: what the program set, else the template's.
  CString GetDlgItemText(UINT id) const;
  // A click on the button: its command to the frame (what the toolkit calls).
  void Click(UINT id);

  // A drop-down list's entries and selection (-1: none).
  void SetComboItems(UINT id, const std::vector<CString>& items);
  const std::vector<CString>& GetComboItems(UINT id) const;
  void SetComboSelection(UINT id, int index);
  int GetComboSelection(UINT id) const;
  // The user chose the entry: it becomes the selection, then CBN_SELCHANGE to the frame.
  void Choose(UINT id, int index);

  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 private:
  const DialogDef* m_pTemplate = nullptr;
  struct Combo {
    std::vector<CString> items;
    int selection = -1;
  };
  std::map<UINT, CString> m_texts;
  std::map<UINT, Combo> m_combos;
};
