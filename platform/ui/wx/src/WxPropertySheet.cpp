// Property sheets as toolkit windows: a property-sheet dialog whose tabs hold one panel
// per page, every page's controls made with the window (so that it takes the size of the
// largest page) and given to the page object when the page is first shown; the sheet's
// own controls in a row below the tabs; OK, Cancel and an Apply button of ours. The
// toolkit changes no tab by itself: a click on a tab asks the sheet, which shows the page
// it allows.
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>

#include <map>

#include "WxBoundary.h"
#include "WxControls.h"
#include "WxModalWindow.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PropertySheet.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }
using ControlMap = std::map<unsigned, wxWindow*>;

// Null when the template made no control with this id.
std::unique_ptr<CControlPeer> controlPeerOf(const ControlMap& controls, UINT id, CWnd* control) {
  auto it = controls.find(id);
  return it == controls.end() ? nullptr : CreateToolkitControlPeer(it->second, control);
}

// A page's window: its panel in the sheet's tabs, which the sheet's window owns.
class CWxPagePeer : public CDialogPeer {
 public:
  // Keeps a reference to the sheet peer's map for this page, not a copy, so the sheet peer must
  // outlive the page peer.
  CWxPagePeer(wxWindow* panel, const ControlMap& controls) : m_pPanel(panel), m_controls(controls) {}

  // The tabs decide when a panel shows and the sheet's window owns it, so title, show and destroy
  // calls on a page change nothing.
  void SetWindowText(const CString&) override {}
  void ShowWindow(int) override {}
  void EnableWindow(BOOL enable) override { m_pPanel->Enable(enable != 0); }
  BOOL GetWindowPlacement(WINDOWPLACEMENT*) const override { return FALSE; }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT&) override { return FALSE; }
  void DestroyWindow() override {}

  std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) override {
    return controlPeerOf(m_controls, id, control);
  }
  // A page has no modal loop of its own; the sheet's window runs the only one.
  int RunModal() override { return IDCANCEL; }
  void EndModal(int) override {}
  void CenterWindow() override {}

 private:
  wxWindow* m_pPanel;
  const ControlMap& m_controls;
};

// Calls from the sheet object come in through the overrides; the user's clicks go out as
// PressButton and OnUserSelectPage. The native window belongs to m_window, and dialog() turns null
// once that window is gone, which the overrides that use it check first.
class CWxPropertySheetPeer : public CPropertySheetPeer {
 public:
  CWxPropertySheetPeer(CPropertySheet* sheet, const std::vector<const DialogDef*>& pages, const DialogDef* footer,
                       CWnd* parent)
      : m_pSheet(sheet), m_window([sheet] { sheet->PressButton(PSBTN_CANCEL); }, [sheet] { sheet->OnSheetWindowGone(); }),
        m_pageControls(pages.size()) {
    // Attach comes before everything else here, because dialog() reads its pointer from m_window.
    m_window.Attach(new wxPropertySheetDialog(OwnerWindowOf(parent), wxID_ANY, fromUtf8(sheet->GetWindowText())));
    wxBookCtrlBase* book = dialog()->GetBookCtrl();
    // One index ties together the page's template, its panel in m_pages and its id map in
    // m_pageControls.
    for (std::size_t i = 0; i < pages.size(); ++i) {
      auto* panel = new wxPanel(book);
      panel->SetSizer(BuildTemplateControls(panel, *pages[i], &m_pageControls[i], true));
      book->AddPage(panel, fromUtf8(CString(pages[i]->caption)));
      m_pages.push_back(panel);
    }
    // The inner sizer already holds the tabs, so the order of these Add calls places the footer
    // between the tabs and the buttons.
    if (footer) dialog()->GetInnerSizer()->Add(BuildTemplateControls(dialog(), *footer, &m_footerControls), 0, wxEXPAND);
    dialog()->GetInnerSizer()->Add(CreateButtons(), 0, wxEXPAND | wxALL, 4);
    // Fits the window to its contents, so it has to follow the last Add.
    dialog()->LayoutDialog();
    // The way back from the native window to its sheet, read by SheetOfNativeWindow.
    dialog()->SetClientData(sheet);
    // Bound after the pages are in, so adding them cannot run into the veto in OnPageChanging.
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CWxPropertySheetPeer::OnPageChanging, this);
    dialog()->Bind(wxEVT_BUTTON, &CWxPropertySheetPeer::OnButton, this);
  }

  // --- CWndPeer.
  void SetWindowText(const CString& text) override {
    if (dialog()) dialog()->SetTitle(fromUtf8(text));
  }
  void ShowWindow(int nCmdShow) override {
    if (dialog()) dialog()->Show(nCmdShow != SW_HIDE);
  }
  void EnableWindow(BOOL enable) override {
    if (dialog()) dialog()->Enable(enable != 0);
  }
  BOOL GetWindowPlacement(WINDOWPLACEMENT*) const override { return FALSE; }
  BOOL SetWindowPlacement(const WINDOWPLACEMENT&) override { return FALSE; }
  void DestroyWindow() override { m_window.Destroy(); }

  // --- CPropertySheetPeer.
  std::unique_ptr<CDialogPeer> CreatePagePeer(int index, CPropertyPage*, const DialogDef&) override {
    // An index outside the pages built by the constructor gives no peer.
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return nullptr;
    return std::make_unique<CWxPagePeer>(m_pages[static_cast<size_t>(index)], m_pageControls[static_cast<size_t>(index)]);
  }
  std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) override {
    return controlPeerOf(m_footerControls, id, control);
  }
  void SelectPage(int index) override {
    // ChangeSelection sends no page-changing event, unlike SetSelection, so a change made by the
    // program is not vetoed by OnPageChanging.
    if (dialog() && index >= 0 && index < static_cast<int>(m_pages.size()))
      dialog()->GetBookCtrl()->ChangeSelection(static_cast<size_t>(index));
  }
  void EnableApply(BOOL enable) override {
    if (m_pApply) m_pApply->Enable(enable != 0);
  }
  int RunModal() override { return m_window.RunModal(IDCANCEL); }
  void EndModal(int result) override { m_window.EndModal(result); }
  wxDialog* Window() const { return m_window.Get(); }
  // The cast holds because the constructor attaches a wxPropertySheetDialog and nothing else.
  wxPropertySheetDialog* dialog() const { return static_cast<wxPropertySheetDialog*>(m_window.Get()); }

 private:
  wxSizer* CreateButtons() {
    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(dialog(), wxID_OK);
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(dialog(), wxID_CANCEL));
    m_pApply = new wxButton(dialog(), wxID_APPLY);
    // Apply starts out grey and follows EnableApply from then on.
    m_pApply->Disable();
    buttons->AddButton(m_pApply);
    // Realize puts the buttons in the platform's usual order, so it must come after the last
    // AddButton.
    buttons->Realize();
    return buttons;
  }

  void Press(int button) {
    // The lambda takes a copy of the pointer, so the call does not reach through this peer even if
    // the press ends up deleting it.
    CPropertySheet* sheet = m_pSheet;
    SafeCall([sheet, button] { sheet->PressButton(button); });
  }
  // The sheet's own buttons; the pages' and the footer's controls report themselves.
  void OnButton(wxCommandEvent& event) {
    // The three sheet buttons are not skipped, which keeps the toolkit's own dialog handling from
    // ending the modal loop by itself; the sheet decides. Clicks from controls on pages or in the
    // footer bubble up to here as well and are passed on.
    switch (event.GetId()) {
      case wxID_OK: return Press(PSBTN_OK);
      case wxID_CANCEL: return Press(PSBTN_CANCEL);
      case wxID_APPLY: return Press(PSBTN_APPLYNOW);
      default: event.Skip();
    }
  }
  void OnPageChanging(wxBookCtrlEvent& event) {
    // A tab control nested inside a page sends the same event up to the dialog; that one is let
    // through unvetoed.
    if (!dialog() || event.GetEventObject() != dialog()->GetBookCtrl()) return event.Skip();
    // With tab 0 showing and a click on tab 2, the veto keeps tab 0, index becomes 2, and
    // OnUserSelectPage(2) runs after the event is done. If the sheet then calls SelectPage(2), the
    // tab changes without coming back here.
    event.Veto();
    int index = event.GetSelection();
    CPropertySheet* sheet = m_pSheet;
    // Once the toolkit has finished with the click.
    dialog()->CallAfter([sheet, index] { SafeCall([sheet, index] { sheet->OnUserSelectPage(index); }); });
  }
  CPropertySheet* m_pSheet;
  CWxModalWindow m_window;
  wxButton* m_pApply = nullptr;
  std::vector<wxWindow*> m_pages;
  // Sized once in the constructor and never resized, since page peers hold references to its
  // elements.
  std::vector<ControlMap> m_pageControls;
  ControlMap m_footerControls;
};

}  // namespace

std::unique_ptr<CPropertySheetPeer> CreateToolkitPropertySheetPeer(CPropertySheet* sheet,
                                                                   const std::vector<const DialogDef*>& pages,
                                                                   const DialogDef* footer, CWnd* parent) {
  return std::make_unique<CWxPropertySheetPeer>(sheet, pages, footer, parent);
}

// Null for a null sheet, for a sheet without a peer, for a peer of another kind and for one whose
// window has gone.
wxWindow* NativeSheetWindow(const CPropertySheet* sheet) {
  auto* peer = dynamic_cast<CWxPropertySheetPeer*>(sheet ? sheet->GetPeer() : nullptr);
  return peer ? peer->Window() : nullptr;
}

// The reverse lookup: other kinds of window fail the cast and give null. The sheet found must also
// name this same window as its own, which rejects a dialog that its peer has already let go of.
CPropertySheet* SheetOfNativeWindow(wxWindow* window) {
  auto* dialog = dynamic_cast<wxPropertySheetDialog*>(window);
  auto* sheet = dialog ? static_cast<CPropertySheet*>(dialog->GetClientData()) : nullptr;
  return sheet && NativeSheetWindow(sheet) == window ? sheet : nullptr;
}
