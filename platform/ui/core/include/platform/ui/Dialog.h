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

#include "platform/ui/Resources.h"
#include "platform/ui/UiService.h"
#include "platform/ui/Wnd.h"

#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)

constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;

class CDialog;

// What a back end does for one control of a dialog beyond a plain window.
class CControlPeer : public CWndPeer {
 public:
  // The control's object changed (rows, range, position): show it anew.
  virtual void Refresh() = 0;
  // Width in pixels of the text in the control's font.
  virtual int TextWidth(const CString& text) const = 0;
  // A control belongs to its dialog's window, which destroys it; these do nothing.
  BOOL GetWindowPlacement(WINDOWPLACEMENT*) const override { return FALSE; }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT&) override { return FALSE; }
  void DestroyWindow() override {}
};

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
};

// A label, an icon or a push button: its text is the window text.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
};
class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
};

// Progress bar: a range and a position inside it.
class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // The previous position; a position outside the range is clamped into it.
  int SetPos(int pos);
  int GetPos() const { return m_nPos; }

 private:
  void Changed();
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
};

// List control in report style: columns with headings and widths, rows of texts with an
// item data word each.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  struct Column {
    CString heading;
    int format = LVCFMT_LEFT;
    int width = 0;
  };
  struct Row {
    std::vector<CString> texts;  // one per column, the first the item's own
    DWORD_PTR data = 0;
  };

  // The index of the new column or row, -1 when the position is out of range.
  int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int item, LPCTSTR text);
  BOOL SetItemText(int item, int subItem, LPCTSTR text);
  CString GetItemText(int item, int subItem) const;
  BOOL SetItemData(int item, DWORD_PTR data);
  DWORD_PTR GetItemData(int item) const;
  BOOL DeleteItem(int item);
  BOOL DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetColumnWidth(int col) const;
  // Width of the text in the control's font (without a window: 7 pixels a character).
  int GetStringWidth(LPCTSTR text) const;

  const std::vector<Column>& Columns() const { return m_columns; }
  const std::vector<Row>& Rows() const { return m_rows; }

 private:
  void Changed();
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
};

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;  // TRUE: controls into members; FALSE: members into controls
};

// Binds the member to the template's control of that id (once; later calls do nothing).
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
void DDX_Text(CDataExchange* pDX, int id, CString& value);

class CDialog : public CWnd {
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
  CWnd* GetDlgItem(int id) const;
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

  DECLARE_MESSAGE_MAP()

 protected:
  // After the window is gone: a modeless dialog that owns itself deletes itself here.
  virtual void PostNcDestroy() {}

 private:
  friend void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
  BOOL MakeWindow(bool modal);
  CDialogPeer* DialogPeer() const;
  void BindControl(UINT id, CWnd& control);

  UINT m_nIDTemplate;
  const DialogDef* m_pTemplate = nullptr;
  CWnd* m_pParentWnd;
  BOOL m_bTemplateGiven = FALSE;
  std::map<UINT, std::unique_ptr<CWnd>> m_ownControls;
  std::map<UINT, CWnd*> m_controls;
  BOOL m_bModal = FALSE;
  BOOL m_bEnded = FALSE;
  int m_nModalResult = IDCANCEL;
};
