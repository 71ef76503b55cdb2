// Dialogs as toolkit windows: a wxDialog with the controls of the dialog's template laid
// out by sizers (rows top to bottom, the controls of one row side by side, push buttons
// in a row at the foot), and the controls' objects kept in step with their widgets.
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <map>

#include "WxBoundary.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The toolkit window of a framework window, when it has one.
wxWindow* nativeOf(CWnd* wnd) {
  if (auto* frame = dynamic_cast<CFrameWnd*>(wnd)) return NativeFrameWindow(frame);
  return nullptr;
}

class CWxControlPeer : public CControlPeer {
 public:
  CWxControlPeer(wxWindow* window, CWnd* control) : m_pWindow(window), m_pControl(control) {}
  void SetWindowText(const CString& text) override {
    if (dynamic_cast<wxStaticBitmap*>(m_pWindow)) return;
    wxString label = fromUtf8(text);
    if (m_pWindow->GetLabel() == label) return;
    m_pWindow->SetLabel(label);
    // A label that grows takes the room it needs.
    m_pWindow->InvalidateBestSize();
    if (wxWindow* top = wxGetTopLevelParent(m_pWindow); top && top->GetSizer()) top->Layout();
  }
  void ShowWindow(int nCmdShow) override { m_pWindow->Show(nCmdShow != SW_HIDE); }
  void EnableWindow(BOOL enable) override { m_pWindow->Enable(enable != 0); }
  int TextWidth(const CString& text) const override { return m_pWindow->GetTextExtent(fromUtf8(text)).x; }
  wxWindow* Window() const { return m_pWindow; }
  void Refresh() override {
    if (auto* gauge = dynamic_cast<wxGauge*>(m_pWindow)) RefreshGauge(gauge);
    if (auto* list = dynamic_cast<wxListCtrl*>(m_pWindow)) RefreshList(list);
  }

 private:
  void RefreshGauge(wxGauge* gauge) {
    auto* bar = dynamic_cast<CProgressCtrl*>(m_pControl);
    if (!bar) return;
    int lower = 0, upper = 0;
    bar->GetRange(lower, upper);
    gauge->SetRange(std::max(upper - lower, 1));
    gauge->SetValue(bar->GetPos() - lower);
  }
  void RefreshList(wxListCtrl* list) {
    auto* model = dynamic_cast<CListCtrl*>(m_pControl);
    if (!model) return;
    list->ClearAll();
    const auto& columns = model->Columns();
    for (std::size_t c = 0; c < columns.size(); ++c)
      list->InsertColumn(static_cast<long>(c), fromUtf8(columns[c].heading),
                         columns[c].format == LVCFMT_RIGHT ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, columns[c].width);
    const auto& rows = model->Rows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      long item = list->InsertItem(static_cast<long>(r), fromUtf8(rows[r].texts[0]));
      for (std::size_t c = 1; c < rows[r].texts.size() && c < columns.size(); ++c)
        list->SetItem(item, static_cast<int>(c), fromUtf8(rows[r].texts[c]));
    }
  }

  wxWindow* m_pWindow;
  CWnd* m_pControl;
};

class CWxDialogPeer : public CDialogPeer {
 public:
  CWxDialogPeer(CDialog* owner, const DialogDef& def, CWnd* parent) : m_pOwner(owner) {
    wxWindow* parentWindow = nativeOf(parent);
    if (!parentWindow) {
      CWinApp* app = AfxGetApp();
      parentWindow = nativeOf(app ? app->m_pMainWnd : nullptr);
    }
    m_pDialog = new wxDialog(parentWindow, wxID_ANY, fromUtf8(CString(def.caption)), wxDefaultPosition,
                             wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    Build(def);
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
    return std::make_unique<CWxControlPeer>(it->second, control);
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
  void Build(const DialogDef& def) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    std::map<int, wxBoxSizer*> rows;
    for (int i = 0; i < def.count; ++i) {
      const DialogControlDef& c = def.controls[i];
      wxWindow* window = MakeControl(c);
      if (c.id != IDC_STATIC) m_controls[c.id] = window;
      if (c.kind == ControlKind::Button) {
        buttons->Add(window, 0, wxALL, 5);
        continue;
      }
      wxBoxSizer*& row = rows[c.row];
      if (!row) {
        row = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(row, c.kind == ControlKind::List ? 1 : 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 10);
      }
      bool grows = c.kind == ControlKind::List || c.kind == ControlKind::Progress;
      row->Add(window, grows ? 1 : 0, wxRIGHT | (grows ? static_cast<int>(wxEXPAND) : static_cast<int>(wxALIGN_CENTER_VERTICAL)), 6);
    }
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
    m_pDialog->SetSizerAndFit(sizer);
  }

  wxWindow* MakeControl(const DialogControlDef& c) {
    wxString text = fromUtf8(CString(c.text));
    switch (c.kind) {
      case ControlKind::Icon:
        return new wxStaticBitmap(m_pDialog, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX));
      case ControlKind::Button: {
        auto* button = new wxButton(m_pDialog, wxID_ANY, text);
        if (c.style & BS_DEFPUSHBUTTON) button->SetDefault();
        UINT id = c.id;
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { Clicked(id); });
        return button;
      }
      case ControlKind::List:
        return new wxListCtrl(m_pDialog, wxID_ANY, wxDefaultPosition, wxSize(340, 230),
                              wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
      case ControlKind::Progress: return new wxGauge(m_pDialog, wxID_ANY, 100, wxDefaultPosition, wxSize(260, -1));
      case ControlKind::Static: break;
    }
    return new wxStaticText(m_pDialog, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                            c.style & SS_RIGHT ? wxALIGN_RIGHT : 0);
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

wxWindow* NativeControlWindow(const CWnd* control) {
  auto* peer = dynamic_cast<CWxControlPeer*>(control ? control->GetPeer() : nullptr);
  return peer ? peer->Window() : nullptr;
}
