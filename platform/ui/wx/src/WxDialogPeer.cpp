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
#include "platform/ui/CWinApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ResizingDialog.h"
#include "platform/ui/Frame.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The toolkit window of a framework window, when it has one.
wxWindow* nativeOf(CWnd* wnd) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(wnd)) return NativeFrameWindow(frame);
  return nullptr;
}

class CWxDialogPeer : public CDialogPeer {
 public:
  CWxDialogPeer(CDialog* owner, const DialogDef& def, CWnd* parent) : m_pOwner(owner) {
    wxWindow* parentWindow = nativeOf(parent);
    if (!parentWindow) {
      CWinApp* app = AfxGetApp();
      parentWindow = nativeOf(app ? app->m_pMainWnd : nullptr);
    }
    m_pResizing = dynamic_cast<CResizingDialog*>(owner);
    m_pDialog = new wxDialog(parentWindow, wxID_ANY, fromUtf8(CString(def.caption)), wxDefaultPosition,
                             wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | (m_pResizing ? wxRESIZE_BORDER : 0));
    m_pDialog->SetSizerAndFit(BuildTemplateControls(m_pDialog, def, &m_controls));
    // The way back from the native window to its object (a dialog a command opened).
    m_pDialog->SetClientData(owner);
    m_pDialog->Bind(wxEVT_CLOSE_WINDOW, &CWxDialogPeer::OnCloseWindow, this);
    m_pDialog->Bind(wxEVT_CHAR_HOOK, &CWxDialogPeer::OnCharHook, this);
    m_pDialog->Bind(wxEVT_DESTROY, &CWxDialogPeer::OnWindowDestroyed, this);
  }
  ~CWxDialogPeer() override { DestroyWindow(); }

  // --- CWndPeer.
  void SetWindowText(const CString& text) override {
    if (m_pDialog) m_pDialog->SetTitle(fromUtf8(text));
  }
  void ShowWindow(int nCmdShow) override {
    if (!m_pDialog) return;
    m_pDialog->Show(nCmdShow != SW_HIDE);
    if (nCmdShow != SW_HIDE) m_pDialog->Update();
  }
  void EnableWindow(BOOL enable) override {
    if (m_pDialog) m_pDialog->Enable(enable != 0);
  }
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const override {
    if (!m_pDialog) return FALSE;
    wxRect r = m_pDialog->GetRect();
    *wp = WINDOWPLACEMENT{};
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->showCmd = m_pDialog->IsShown() ? SW_SHOWNORMAL : SW_HIDE;
    wp->rcNormalPosition = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT& wp) override {
    if (!m_pDialog) return FALSE;
    m_pDialog->Move(wp.rcNormalPosition.left, wp.rcNormalPosition.top);
    return TRUE;
  }
  void DestroyWindow() override {
    if (!m_pDialog) return;
    wxDialog* dialog = m_pDialog;
    m_pDialog = nullptr;
    dialog->Unbind(wxEVT_DESTROY, &CWxDialogPeer::OnWindowDestroyed, this);
    if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    dialog->Destroy();
  }

  // --- CDialogPeer.
  std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) override {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) return nullptr;
    return CreateToolkitControlPeer(it->second, control);
  }
  BOOL GetWindowRect(RECT* rect) const override {
    if (!m_pDialog) return FALSE;
    wxRect r = m_pDialog->GetScreenRect();
    *rect = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  void MakeResizable() override {
    if (!m_pDialog || !m_pResizing) return;
    m_pDialog->SetMinSize(m_pDialog->GetSize());
    // The controls stay where the layout put them; from now on the anchors move them (a
    // label that grows does not lay the window out again either).
    m_pDialog->SetAutoLayout(false);
    m_pDialog->Bind(wxEVT_SIZE, &CWxDialogPeer::OnSize, this);
  }
  std::unique_ptr<CControlPeer> CreateSizeGrip(UINT, CWnd* control) override {
    if (!m_pDialog) return nullptr;
    wxBitmap grip = SizeGripBitmap();
    wxSize client = m_pDialog->GetClientSize();
    auto* window = new wxStaticBitmap(m_pDialog, wxID_ANY, grip,
                                      wxPoint(client.x - grip.GetWidth(), client.y - grip.GetHeight()), grip.GetSize());
    return CreateToolkitControlPeer(window, control);
  }
  int RunModal() override { return m_pDialog ? m_pDialog->ShowModal() : IDCANCEL; }
  void EndModal(int result) override {
    if (m_pDialog && m_pDialog->IsModal()) m_pDialog->EndModal(result);
  }
  void CenterWindow() override {
    if (m_pDialog) m_pDialog->CentreOnParent();
  }
  wxDialog* Window() const { return m_pDialog; }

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
    wxWindowUpdateLocker batch(m_pDialog);
    SafeCall([owner, window] { owner->OnWindowResized(window); });
  }

  void Clicked(UINT id) {
    CDialog* owner = m_pOwner;
    SafeCall([owner, id] { owner->OnControlClicked(id); });
  }
  void OnCloseWindow(wxCloseEvent& event) {
    // The dialog decides (OnCancel); the toolkit never closes it by itself.
    if (event.CanVeto()) event.Veto();
    Clicked(IDCANCEL);
  }
  void OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      Clicked(IDCANCEL);
    else
      event.Skip();
  }
  void OnWindowDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_pDialog) return;
    // The toolkit destroyed the window itself (the program ends).
    m_pDialog = nullptr;
    CDialog* owner = m_pOwner;
    SafeCall([owner] { owner->OnDialogWindowGone(); });
  }

  CDialog* m_pOwner;
  CResizingDialog* m_pResizing = nullptr;
  wxDialog* m_pDialog = nullptr;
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
