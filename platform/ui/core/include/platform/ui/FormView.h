// Views made of controls. A form view shows a dialog template inside its frame: its
// controls are made at the first update (the toolkit's controls too, once the frame has
// a window), members bound with DDX_Control take their places as in a dialog, and the
// controls' notifications go to the view's message map (a push button's click is the
// command of its id, routed view first, then its document); the context menu key and the
// right button over the form reach the view's OnContextMenu. A list view is a form of one
// report list control that fills the frame; its list's notifications reach the view's
// ON_NOTIFY_REFLECT entries.
#pragma once

#include <memory>

#include "platform/ui/DocView.h"
#include "platform/ui/Dialog.h"

// What a back end does for a form view: the toolkit's control of a template control.
class CFormPeer {
 public:
  virtual ~CFormPeer() = default;
  virtual std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) = 0;
  // The pop-up menu over the form at the point (screen coordinates; its top-left corner
  // for -1, -1): the command chosen, 0 for none.
  virtual UINT TrackPopupMenu(const CMenu&, POINT) { return 0; }
};

class CFormView : public CView, public CControlOwner {
  DECLARE_DYNAMIC(CFormView)
 public:
  explicit CFormView(UINT templateId);
  // A form of a template of its own rather than the resource set's.
  explicit CFormView(const DialogDef& def);
  ~CFormView() override;

  // Makes the controls, puts the members into them, then the view's first update.
  void OnInitialUpdate() override;
  // Its controls fill the frame: no drawing canvas under them.
  BOOL WantsCanvas() const override { return FALSE; }
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  CWnd* GetDlgItem(int id) const { return m_controls.Find(static_cast<UINT>(id)); }
  void SetDlgItemText(int id, LPCTSTR text);
  CString GetDlgItemText(int id) const;
  CWnd* GetFocus() const { return m_controls.GetFocus(); }
  void GotoDlgCtrl(CWnd* control) { m_controls.GotoControl(dynamic_cast<CControl*>(control)); }
  CControlSet& Controls() { return m_controls; }
  const DialogDef* GetTemplate() const { return m_pTemplate; }

  // --- CControlOwner.
  BOOL OnControlCode(UINT id, UINT code) override;
  BOOL OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) override;
  void OnControlFocus(CControl* control) override { m_controls.OnFocus(control); }
  void OnRadioChecked(CControl* radio) override { m_controls.UncheckOthers(radio); }

 protected:
  void OnDestroy() override;
  UINT PopupMenuAt(const CMenu& menu, POINT screen) override;
  void SetTemplate(const DialogDef& def) { m_pTemplate = &def; }

 private:
  UINT m_nIDTemplate;
  const DialogDef* m_pTemplate = nullptr;
  std::unique_ptr<CFormPeer> m_pFormPeer;
  CControlSet m_controls{this};
};

class CListView : public CFormView {
  DECLARE_DYNAMIC(CListView)
 public:
  // The list's style: LVS_REPORT and what the view adds (LVS_SINGLESEL ...).
  explicit CListView(DWORD listStyle = LVS_REPORT);
  CListCtrl& GetListCtrl() { return m_list; }
  void OnInitialUpdate() override;

 private:
  CListCtrl m_list;
  DialogControlDef m_listDef;
  DialogDef m_def;
};
