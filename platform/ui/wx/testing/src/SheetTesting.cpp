/*
 * Finds a shown property sheet by its title, reads its tabs and buttons, and plays tab changes and
 * button clicks into it. The native dialog is fetched again from the sheet in each call, and a
 * sheet without one gives a default state or no action. A tab change is complete on return, while
 * a button click is only queued and needs the event loop to run.
 */
#include "platform/ui/SheetTesting.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/propdlg.h>
#include <wx/toplevel.h>

#include "../../src/WxBoundary.h"

namespace {

std::string toUtf8(const wxString& text) { return std::string(text.utf8_str()); }

wxPropertySheetDialog* dialogOf(const CPropertySheet& sheet) {
  return dynamic_cast<wxPropertySheetDialog*>(NativeSheetWindow(&sheet));
}

}  // namespace

CPropertySheet* FindShownPropertySheet(const std::string& title) {
  for (wxWindow* top : wxTopLevelWindows) {
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    if (window && window->IsShown() && toUtf8(window->GetTitle()) == title)
      if (CPropertySheet* sheet = SheetOfNativeWindow(window)) return sheet;
  }
  return nullptr;
}

NativeSheetState ReadNativeSheet(const CPropertySheet& sheet) {
  NativeSheetState state;
  wxPropertySheetDialog* dialog = dialogOf(sheet);
  if (!dialog) return state;
  state.shown = dialog->IsShownOnScreen();
  wxBookCtrlBase* book = dialog->GetBookCtrl();
  for (size_t i = 0; i < book->GetPageCount(); ++i) state.tabs.push_back(toUtf8(book->GetPageText(i)));
  state.selection = book->GetSelection();
  // Without an Apply button, applyEnabled keeps its default.
  if (wxWindow* apply = dialog->FindWindow(wxID_APPLY)) state.applyEnabled = apply->IsEnabled();
  return state;
}

void ChooseNativeSheetTab(const CPropertySheet& sheet, int index) {
  wxPropertySheetDialog* dialog = dialogOf(sheet);
  if (!dialog) return;
  wxBookCtrlBase* book = dialog->GetBookCtrl();
  // The changing event is sent by hand with the new and the old page, so a handler can veto the
  // change. ChangeSelection then switches the page without sending page events of its own, which
  // keeps the question from being asked twice.
  wxBookCtrlEvent event(wxEVT_BOOKCTRL_PAGE_CHANGING, book->GetId(), index, book->GetSelection());
  event.SetEventObject(book);
  book->HandleWindowEvent(event);
  if (event.IsAllowed()) book->ChangeSelection(static_cast<size_t>(index));
}

void ClickNativeSheetButton(const CPropertySheet& sheet, int button) {
  wxPropertySheetDialog* dialog = dialogOf(sheet);
  if (!dialog) return;
  // Any value other than PSBTN_OK and PSBTN_CANCEL counts as Apply.
  const int id = button == PSBTN_OK ? wxID_OK : button == PSBTN_CANCEL ? wxID_CANCEL : wxID_APPLY;
  wxWindow* window = dialog->FindWindow(id);
  if (!window) return;
  wxCommandEvent event(wxEVT_BUTTON, id);
  event.SetEventObject(window);
  window->GetEventHandler()->AddPendingEvent(event);
}
