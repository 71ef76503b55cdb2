// Dialogs as toolkit windows: a wxDialog with the controls of the dialog's template laid
// out by sizers (rows top to bottom, the controls of one row side by side, push buttons
// in a row at the foot), and the controls' objects kept in step with their widgets. A
// resizing dialog has a sizing border; once it is initialised its controls keep their
// places and the dialog object moves them as the window's size changes.
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/wupdlock.h>

#include <map>

#include "WxBoundary.h"
#include "WxControls.h"
#include "WxModalWindow.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ResizingDialog.h"
#include "platform/ui/Frame.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

class CWxDialogPeer : public CDialogPeer {
 public:
  CWxDialogPeer(CDialog* owner, const DialogDef& def, CWnd* parent)
      : m_window([owner] { owner->OnControlClicked(IDCANCEL); }, [owner] { owner->OnDialogWindowGone(); }) {
    m_pResizing = dynamic_cast<CResizingDialog*>(owner);
    m_window.Attach(new wxDialog(OwnerWindowOf(parent), wxID_ANY, fromUtf8(CString(def.caption)), wxDefaultPosition,
                                 wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | (m_pResizing ? wxRESIZE_BORDER : 0)));
    dialog()->SetSizerAndFit(BuildTemplateControls(dialog(), def, &m_controls));
    // The way back from the native window to its object (a dialog a command opened).
    dialog()->SetClientData(owner);
  }

  // --- CWndPeer.
  void SetWindowText(const CString& text) override {
    if (dialog()) dialog()->SetTitle(fromUtf8(text));
  }
  void ShowWindow(int nCmdShow) override {
    if (!dialog()) return;
    dialog()->Show(nCmdShow != SW_HIDE);
    if (nCmdShow != SW_HIDE) dialog()->Update();
  }
  void EnableWindow(BOOL enable) override {
    if (dialog()) dialog()->Enable(enable != 0);
  }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const override {
    if (!dialog()) return FALSE;
    wxRect r = dialog()->GetRect();
    *wp = WINDOWPLACEMENT{};
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->showCmd = dialog()->IsShown() ? SW_SHOWNORMAL : SW_HIDE;
    wp->rcNormalPosition = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT& wp) override {
    if (!dialog()) return FALSE;
    dialog()->Move(wp.rcNormalPosition.left, wp.rcNormalPosition.top);
    return TRUE;
  }
  void DestroyWindow() override { m_window.Destroy(); }

  // --- CDialogPeer.
  std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) override {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return nullptr;
    return CreateToolkitControlPeer(it->second, control);
  }
  BOOL GetWindowRect(RECT* rect) const override {
    if (!dialog()) return FALSE;
    wxRect r = dialog()->GetScreenRect();
    *rect = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  void MakeResizable() override {
    if (!dialog() || !m_pResizing) return;
    dialog()->SetMinSize(dialog()->GetSize());
    // The controls stay where the layout put them; from now on the anchors move them (a
    // label that grows does not lay the window out again either).
    dialog()->SetAutoLayout(false);
    dialog()->Bind(wxEVT_SIZE, &CWxDialogPeer::OnSize, this);
  }
  std::unique_ptr<CControlPeer> CreateSizeGrip(UINT, CWnd* control) override {
    if (!dialog()) return nullptr;
    wxBitmap grip = SizeGripBitmap();
    wxSize client = dialog()->GetClientSize();
    auto* window = new wxStaticBitmap(dialog(), wxID_ANY, grip,
                                      wxPoint(client.x - grip.GetWidth(), client.y - grip.GetHeight()), grip.GetSize());
    return CreateToolkitControlPeer(window, control);
  }
  int RunModal() override { return m_window.RunModal(IDCANCEL); }
  void EndModal(int result) override { m_window.EndModal(result); }
  void CenterWindow() override {
    if (dialog()) dialog()->CentreOnParent();
  }
  wxDialog* Window() const { return dialog(); }

 private:
  // Dots along the diagonal of the bottom-right corner, as the system's size grip.
  static wxBitmap SizeGripBitmap() {
    wxBitmap bitmap(12, 12);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    for (int diagonal = 0; diagonal < 3; ++diagonal)
      for (int i = 0; i <= diagonal; ++i) dc.DrawRectangle(10 - 4 * (diagonal - i), 10 - 4 * i, 2, 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
  }

  // Not skipped: the toolkit's own handling would lay the controls out by the sizers again.
  void OnSize(wxSizeEvent&) {
    RECT window;
    if (!GetWindowRect(&window)) return;
    CResizingDialog* owner = m_pResizing;
    // The controls move in one go, painted once.
    wxWindowUpdateLocker batch(dialog());
    SafeCall([owner, window] { owner->OnWindowResized(window); });
  }

  wxDialog* dialog() const { return m_window.Get(); }

  CWxModalWindow m_window;
  CResizingDialog* m_pResizing = nullptr;
  std::map<UINT, wxWindow*> m_controls;
};

}  // namespace

std::unique_ptr<CDialogPeer> CreateToolkitDialogPeer(CDialog* dialog, const DialogDef& def, CWnd* parent) {
  return std::make_unique<CWxDialogPeer>(dialog, def, parent);
}

wxWindow* NativeDialogWindow(const CDialog* dialog) {
  auto* peer = dynamic_cast<CWxDialogPeer*>(dialog ? dialog->GetPeer() : nullptr);
  return peer ? peer->Window() : nullptr;
}

CDialog* DialogOfNativeWindow(wxWindow* window) {
  auto* dialog = dynamic_cast<wxDialog*>(window);
  auto* owner = dialog ? static_cast<CDialog*>(dialog->GetClientData()) : nullptr;
  return owner && NativeDialogWindow(owner) == window ? owner : nullptr;
}
