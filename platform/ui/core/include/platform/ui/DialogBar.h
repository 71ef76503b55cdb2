// A control bar built from a dialog template: its labels and buttons side by side along
// an edge of a frame. A button's click reaches the frame as the button's command; the
// program changes a label's text by its id.
#pragma once

#include <map>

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

  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 private:
  const DialogDef* m_pTemplate = nullptr;
  std::map<UINT, CString> m_texts;
};
