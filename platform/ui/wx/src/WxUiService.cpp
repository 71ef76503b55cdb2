// The user-interface service of the windowed program: message boxes with the Windows
// buttons and results, the modeless progress and status boxes, the bounded pump of long
// operations, the wait cursor and the system colours.
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/app.h>

#include <algorithm>

#include "WxBoundary.h"
#include "WxChoosers.h"
#include "WxFileDialog.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/WxBackend.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// Without an application, or with a main window that is not a CFrameWnd, the frame passed on is
// null.
wxWindow* mainWindow() {
  CWinApp* app = AfxGetApp();
  auto* frame = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr);
  return NativeFrameWindow(frame);
}

// The window a chooser belongs to: the one the user works in (a sheet or dialog), else
// the main window.
wxWindow* activeWindow() {
  wxWindow* focus = wxWindow::FindFocus();
  // The focus is null while another program has it; the main window then serves as the parent.
  wxWindow* top = focus ? wxGetTopLevelParent(focus) : nullptr;
  return top ? top : mainWindow();
}

// The ampersand marks the letter that works as the button's keyboard shortcut. IDNO has no case of
// its own and is served by the default.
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

// The mask drops the button bits: of MB_YESNO | MB_ICONQUESTION only MB_ICONQUESTION is left to
// compare. A type without an icon gives an empty id, which MessageBox() tests.
wxArtID iconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: return wxART_ERROR;
    case MB_ICONQUESTION: return wxART_QUESTION;
    case MB_ICONEXCLAMATION: return wxART_WARNING;
    case MB_ICONINFORMATION: return wxART_INFORMATION;
    default: return wxArtID();
  }
}

// The template of a progress box whose program has none of that id: text, bar,
// percentage and Stop.
const DialogControlDef kProgressControls[] = {
    {1176, ControlKind::Static, "", 0, 0},
    {1182, ControlKind::Progress, "", 0, 1},
    {1183, ControlKind::Static, "", 0, 2},
    {1050, ControlKind::Button, "Stop", BS_DEFPUSHBUTTON, 3},
};
// The 4 is the length of kProgressControls and has to change with it.
const DialogDef kProgressTemplate = {0, "", kProgressControls, 4};

// A progress box is a modeless dialog of the program's template: the text in 1176, the
// bar 1182, the percentage in 1183 and Stop 1050; closing it and Esc do nothing. A box
// with a tick of its own runs it on a window timer.
class CProgressBoxDialog : public CDialog {
 public:
  // templateOf() is static because it runs for the base class, before this object's members exist.
  // The box is copied, so its texts and tick callback stay valid after the caller's BoxSpec has
  // gone.
  CProgressBoxDialog(const BoxSpec& box, std::function<void()> onStop)
      : CDialog(templateOf(box.templateId), nullptr), m_box(box), m_onStop(std::move(onStop)) {}

  BOOL OnInitDialog() override {
    // The base call comes first: it runs the data exchange that ties m_bar to control 1182, and
    // SetRange() below needs that.
    CDialog::OnInitDialog();
    SetWindowText(m_box.caption);
    SetDlgItemText(1176, m_box.text);
    m_bar.SetRange(0, 100);
    CenterWindow();
    // The timer runs only with both a period and a callback, which is why OnTimer() can call
    // onTick without a test.
    if (m_box.tickPeriodMs > 0 && m_box.onTick) SetTimer(1, static_cast<UINT>(m_box.tickPeriodMs));
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1182, m_bar); }
  void OnCancel() override {}
  void OnTimer(UINT_PTR) override { m_box.onTick(); }
  void OnStop() {
    if (m_onStop) m_onStop();
  }
  CProgressCtrl m_bar;

  DECLARE_MESSAGE_MAP()

 private:
  // The program's own dialog of that id wins; the built-in template serves when there is no
  // resource set or the set lacks the id.
  static const DialogDef& templateOf(UINT id) {
    const CResourceSet* set = AfxGetResourceSet();
    const DialogDef* def = set ? set->FindDialog(id) : nullptr;
    return def ? *def : kProgressTemplate;
  }
  BoxSpec m_box;
  std::function<void()> m_onStop;
};

BEGIN_MESSAGE_MAP(CProgressBoxDialog, CDialog)
  ON_BN_CLICKED(1050, OnStop)
END_MESSAGE_MAP()

class CWxProgressView : public CProgressView {
 public:
  // The dialog is a member, so the box lasts as long as the view. Create() returns at once, and
  // the caller goes on working while the box is shown.
  CWxProgressView(const BoxSpec& box, std::function<void()> onStop) : m_dialog(box, std::move(onStop)) {
    m_dialog.Create(box.templateId);
    m_dialog.ShowWindow(SW_SHOWNORMAL);
  }
  void SetText(const CString& text) override { m_dialog.SetDlgItemText(1176, text); }
  void SetPercentText(const CString& text) override { m_dialog.SetDlgItemText(1183, text); }
  void SetBarPos(int pos) override { m_dialog.m_bar.SetPos(pos); }

 private:
  CProgressBoxDialog m_dialog;
};

// A plain toolkit dialog with a caption and no close button; it goes when the caller drops the
// view.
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
    // Paints at once, since the caller may be busy and not return to the event loop for a while.
    // SetText() does the same after each new label.
    m_pDialog->Update();
  }
  // Destroy() is the toolkit's way to end a top-level window: it can put off the deletion until
  // the window's waiting events are done.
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
  // Builds the dialog anew for each call, with icon and text in one row and the buttons in the
  // next, and returns the Windows result of the button that ended it.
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
      // The window ids are moved above wxID_HIGHEST, clear of the toolkit's own, while EndModal()
      // gets the plain result. Cancel is the window wxID_HIGHEST + IDCANCEL and answers IDCANCEL.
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
    // Yes, No and Cancel close as IDCANCEL; Yes and No alone keep the last button's IDNO.
    for (int i = 0; i < buttons.count; ++i)
      if (buttons.results[i] == IDCANCEL) closeResult = IDCANCEL;
    // Esc works as a press of the button with this id, so it takes the offset id and not the
    // result. The close handler below ends the dialog itself and takes the result.
    dialog.SetEscapeId(wxID_HIGHEST + closeResult);
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog, closeResult](wxCloseEvent&) { dialog.EndModal(closeResult); });
    dialog.CentreOnParent();
    return dialog.ShowModal();
  }

  int ChooseFile(const FileDialogRequest& request, CString* path) override {
    return ShowToolkitFileDialog(request, path);
  }
  int ChooseFolder(const CString& title, const CString& start, CString* chosen) override {
    return ShowToolkitFolderChooser(activeWindow(), title, start, chosen);
  }
  int ChooseColor(COLORREF initial, COLORREF* chosen) override {
    return ShowToolkitColorChooser(activeWindow(), initial, chosen);
  }
  int ChooseFont(const LOGFONT& initial, DWORD flags, FontChoice* chosen) override {
    return ShowToolkitFontChooser(activeWindow(), initial, flags, chosen);
  }

  std::unique_ptr<CProgressView> OpenProgressBox(const BoxSpec& box, std::function<void()> onStop) override {
    return std::make_unique<CWxProgressView>(box, std::move(onStop));
  }

  std::unique_ptr<CStatusBoxView> OpenStatusBox(const BoxSpec& box) override {
    return std::make_unique<CWxStatusBox>(box);
  }

  // The true makes a pump called from inside another one return quietly, where the toolkit would
  // otherwise report the nested call.
  void PumpPending() override {
    // Handles what waits now and returns; the busy flag keeps commands out meanwhile.
    if (wxTheApp) wxTheApp->Yield(true);
  }

  void BeginWaitCursor() override { wxBeginBusyCursor(); }
  void EndWaitCursor() override {
    // Busy cursors are counted by the toolkit, so each begin needs its end. An end with no begin
    // before it is ignored here.
    if (wxIsBusy()) wxEndBusyCursor();
  }

  // Five indexes follow the desktop's theme; the rest get the base class's colours. RGB() puts red
  // in the low byte, so red 255, green 128, blue 0 becomes 0x000080FF.
  COLORREF GetSysColor(int index) override {
    wxSystemColour which;
    switch (index) {
      case COLOR_WINDOW: which = wxSYS_COLOUR_WINDOW; break;
      case COLOR_WINDOWTEXT: which = wxSYS_COLOUR_WINDOWTEXT; break;
      case COLOR_BTNFACE: which = wxSYS_COLOUR_BTNFACE; break;
      case COLOR_BTNTEXT: which = wxSYS_COLOUR_BTNTEXT; break;
      case COLOR_3DLIGHT: which = wxSYS_COLOUR_3DLIGHT; break;
      default: return CUiService::GetSysColor(index);
    }
    wxColour c = wxSystemSettings::GetColour(which);
    return RGB(c.Red(), c.Green(), c.Blue());
  }
};

}  // namespace

// The service is a function static: it is made at the first call, and later calls install the same
// object.
CUiService* InstallToolkitUiService() {
  static CWxUiService service;
  return SetUiService(&service);
}
