// Dialogs from dialog templates, modal (DoModal) and modeless (Create), and the controls
// they hold. The dialog object exists before and after its window: it makes one control
// object per control of its template, members bound with DDX_Control take their place,
// and the back end gives each the toolkit's control. Without a back end the controls are
// plain objects, so a dialog's OnInitDialog and its checks run in the tests; a modal
// dialog is then answered by the user-interface service.
//
// A click on a push button is the command of its id, routed through the dialog's own
// message map (ON_BN_CLICKED); IDOK and IDCANCEL end the dialog through OnOK and
// OnCancel, and the close box and Esc are IDCANCEL.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlSet.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"

#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// A view's notifications from its own control (a list view's list).
#define ON_NOTIFY_REFLECT(code, fn) ON_NOTIFY(code, AFX_IDW_PANE_FIRST, fn)

class CDialog;
class CWindowBackend;

// What a back end does for a dialog window.
class CDialogPeer : public CWndPeer {
 public:
  // The toolkit's control of the template control with this id, for the object that
  // stands for it; null when the template has no such control.
  virtual std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) = 0;
  // Shows the dialog and handles events until EndModal; its result.
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
  virtual void CenterWindow() = 0;
  // The window's rectangle on the screen; FALSE when the peer cannot tell.
  virtual BOOL GetWindowRect(RECT*) const { return FALSE; }
  // The user may resize the window, not below the size it has now; the controls keep
  // the places they have now (the owner moves them from here on). A control of the id
  // showing the size grip, placed by the owner.
  virtual void MakeResizable() {}
  virtual std::unique_ptr<CControlPeer> CreateSizeGrip(UINT, CWnd*) { return nullptr; }
};

// Progress bar: a range and a position inside it.
class CProgressCtrl : public CControl {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // The previous position; a position outside the range is clamped into it.
  int SetPos(int pos);
  int GetPos() const { return m_nPos; }

 private:
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
};

class CDialog : public CWnd, public CControlOwner {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
  // A dialog from a template of its own rather than the resource set's.
  CDialog(const DialogDef& def, CWnd* parent);
  ~CDialog() override;

  // Runs the dialog until it ends; its result, or -1 when it could not be made.
  virtual INT_PTR DoModal();
  // Makes the modeless dialog (hidden until ShowWindow) from the resource set's template
  // of that id (a dialog with a template of its own keeps that); FALSE when it could not
  // be made.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);

  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void EndDialog(int result);
  virtual void OnOK();
  virtual void OnCancel();
  BOOL DestroyWindow() override;

  // The control object of the id (the bound member, else the dialog's own), or null.
  CWnd* GetDlgItem(int id) const { return m_controls.Find(static_cast<UINT>(id)); }
  // The control that has the keyboard focus, or null; a move of the focus to one.
  CWnd* GetFocus() const { return m_controls.GetFocus(); }
  void GotoDlgCtrl(CWnd* control);
  CControlSet& Controls() { return m_controls; }
  void SetDlgItemText(int id, LPCTSTR text);
  CString GetDlgItemText(int id) const;
  void CenterWindow();

  const DialogDef* GetTemplate() const { return m_pTemplate; }
  BOOL IsModal() const { return m_bModal; }

  // The back end's report of a push button's click (IDCANCEL also for the close box and
  // Esc).
  void OnControlClicked(UINT id);
  // The back end's report that the window is gone.
  void OnDialogWindowGone();

  // --- CControlOwner.
  BOOL OnControlCode(UINT id, UINT code) override;
  BOOL OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) override;
  void OnControlFocus(CControl* control) override { m_controls.OnFocus(control); }
  void OnRadioChecked(CControl* radio) override { m_controls.UncheckOthers(radio); }

  DECLARE_MESSAGE_MAP()

 protected:
  // After the window is gone: a modeless dialog that owns itself deletes itself here.
  virtual void PostNcDestroy() {}
  CDialogPeer* DialogPeer() const;
  // The window of the template: a dialog window of its own (a property page's lies in
  // its sheet); null when it cannot be made.
  virtual std::unique_ptr<CDialogPeer> MakePeer(CWindowBackend& backend, const DialogDef& def);

 private:
  BOOL MakeWindow(bool modal);

  UINT m_nIDTemplate;
  const DialogDef* m_pTemplate = nullptr;
  CWnd* m_pParentWnd;
  BOOL m_bTemplateGiven = FALSE;
  CControlSet m_controls{this};
  BOOL m_bModal = FALSE;
  BOOL m_bEnded = FALSE;
  int m_nModalResult = IDCANCEL;
};
