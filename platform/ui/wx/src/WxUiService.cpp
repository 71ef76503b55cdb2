// The user-interface service of the windowed program: message boxes with the Windows
// buttons and results, the modeless progress and status boxes, the bounded pump of long
// operations, the wait cursor and the system colours.
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/app.h>

#include <algorithm>

#include "WxBoundary.h"
#include "platform/ui/Frame.h"
#include "platform/ui/WxBackend.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

wxWindow* mainWindow() {
  CWinApp* app = AfxGetApp();
  auto* frame = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr);
  return NativeFrameWindow(frame);
}

const char* buttonLabel(int result) {
  switch (result) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    default: return "&No";
  }
}

wxArtID iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return wxART_ERROR;
    case MB_ICONQUESTION: return wxART_QUESTION;
    case MB_ICONEXCLAMATION: return wxART_WARNING;
    case MB_ICONINFORMATION: return wxART_INFORMATION;
    default: return wxArtID();
  }
}

class CWxProgressView : public CProgressView {
 public:
  CWxProgressView(const BoxSpec& box, std::function<void()> onStop) : m_onStop(std::move(onStop)) {
    m_pDialog = new wxDialog(mainWindow(), wxID_ANY, fromUtf8(box.caption), wxDefaultPosition, wxDefaultSize,
                             wxCAPTION);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxStaticText(m_pDialog, 1176, fromUtf8(box.text));
    m_pGauge = new wxGauge(m_pDialog, 1182, 100, wxDefaultPosition, wxSize(260, -1));
    m_pPercent = new wxStaticText(m_pDialog, 1183, wxString());
    auto* stop = new wxButton(m_pDialog, 1050, "Stop");
    sizer->Add(m_pText, 0, wxALL | wxEXPAND, 8);
    sizer->Add(m_pGauge, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    sizer->Add(m_pPercent, 0, wxALL, 8);
    sizer->Add(stop, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
    m_pDialog->SetSizerAndFit(sizer);
    // Only Stop ends the operation: the close request and Esc do nothing.
    m_pDialog->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& e) { e.Veto(); });
    m_pDialog->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
      if (e.GetKeyCode() != WXK_ESCAPE) e.Skip();
    });
    stop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SafeCall(m_onStop); });
    if (box.tickPeriodMs > 0 && box.onTick) {
      m_onTick = box.onTick;
      m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SafeCall(m_onTick); });
      m_timer.Start(box.tickPeriodMs);
    }
    m_pDialog->CentreOnParent();
    m_pDialog->Show();
    m_pDialog->Update();
  }
  ~CWxProgressView() override {
    m_timer.Stop();
    m_pDialog->Destroy();
  }
  void SetText(const CString& text) override { m_pText->SetLabel(fromUtf8(text)); }
  void SetPercentText(const CString& text) override { m_pPercent->SetLabel(fromUtf8(text)); }
  void SetBarPos(int pos) override { m_pGauge->SetValue(std::clamp(pos, 0, 100)); }

 private:
  std::function<void()> m_onStop;
  std::function<void()> m_onTick;
  wxTimer m_timer;
  wxDialog* m_pDialog;
  wxStaticText* m_pText;
  wxGauge* m_pGauge;
  wxStaticText* m_pPercent;
};

class CWxStatusBox : public CStatusBoxView {
 public:
  explicit CWxStatusBox(const BoxSpec& box) {
    m_pDialog = new wxDialog(mainWindow(), wxID_ANY, fromUtf8(box.caption), wxDefaultPosition, wxDefaultSize, wxCAPTION);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pText = new wxStaticText(m_pDialog, wxID_ANY, fromUtf8(box.text), wxDefaultPosition, wxSize(260, -1));
    sizer->Add(m_pText, 0, wxALL | wxEXPAND, 12);
    m_pDialog->SetSizerAndFit(sizer);
    m_pDialog->CentreOnParent();
    m_pDialog->Show();
    m_pDialog->Update();
  }
  ~CWxStatusBox() override { m_pDialog->Destroy(); }
  void SetText(const CString& text) override {
    m_pText->SetLabel(fromUtf8(text));
    m_pDialog->Update();
  }

 private:
  wxDialog* m_pDialog;
  wxStaticText* m_pText;
};

class CWxUiService : public CUiService {
 public:
  int MessageBox(const CString& text, const CString& caption, UINT type) override {
    MessageBoxButtons buttons = ButtonsOf(type);
    wxDialog dialog(mainWindow(), wxID_ANY, fromUtf8(caption), wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (wxArtID icon = iconOf(type); !icon.empty())
      row->Add(new wxStaticBitmap(&dialog, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0, wxALL, 10);
    // Texts come with "\r\n" line ends.
    wxString message = fromUtf8(text);
    message.Replace("\r\n", "\n");
    row->Add(new wxStaticText(&dialog, wxID_ANY, message), 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    sizer->Add(row, 1, wxEXPAND);
    auto* keys = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < buttons.count; ++i) {
      int result = buttons.results[i];
      auto* button = new wxButton(&dialog, wxID_HIGHEST + result, buttonLabel(result));
      button->Bind(wxEVT_BUTTON, [&dialog, result](wxCommandEvent&) { dialog.EndModal(result); });
      if (i == buttons.defaultIndex) {
        button->SetDefault();
        button->SetFocus();
      }
      keys->Add(button, 0, wxALL, 5);
    }
    sizer->Add(keys, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    dialog.SetSizerAndFit(sizer);
    // Closing the box is its cancel answer when it has one, else its last button's.
    int closeResult = buttons.results[buttons.count - 1];
    for (int i = 0; i < buttons.count; ++i)
      if (buttons.results[i] == IDCANCEL) closeResult = IDCANCEL;
    dialog.SetEscapeId(wxID_HIGHEST + closeResult);
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog, closeResult](wxCloseEvent&) { dialog.EndModal(closeResult); });
    dialog.CentreOnParent();
    return dialog.ShowModal();
  }

  std::unique_ptr<CProgressView> OpenProgressBox(const BoxSpec& box, std::function<void()> onStop) override {
    return std::make_unique<CWxProgressView>(box, std::move(onStop));
  }

  std::unique_ptr<CStatusBoxView> OpenStatusBox(const BoxSpec& box) override {
    return std::make_unique<CWxStatusBox>(box);
  }

  void PumpPending() override {
    // Handles what waits now and returns; the busy flag keeps commands out meanwhile.
    if (wxTheApp) wxTheApp->Yield(true);
  }

  void BeginWaitCursor() override { wxBeginBusyCursor(); }
  void EndWaitCursor() override {
    if (wxIsBusy()) wxEndBusyCursor();
  }

  COLORREF GetSysColor(int index) override {
    wxSystemColour which;
    switch (index) {
      case COLOR_WINDOW: which = wxSYS_COLOUR_WINDOW; break;
      case COLOR_WINDOWTEXT: which = wxSYS_COLOUR_WINDOWTEXT; break;
      case COLOR_BTNFACE: which = wxSYS_COLOUR_BTNFACE; break;
      case COLOR_BTNTEXT: which = wxSYS_COLOUR_BTNTEXT; break;
      default: return CUiService::GetSysColor(index);
    }
    wxColour c = wxSystemSettings::GetColour(which);
    return RGB(c.Red(), c.Green(), c.Blue());
  }
};

}  // namespace

CUiService* InstallToolkitUiService() {
  static CWxUiService service;
  return SetUiService(&service);
}
