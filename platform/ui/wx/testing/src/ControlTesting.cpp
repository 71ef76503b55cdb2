/*
 * Finds the widget behind a control with NativeControlWindow and tells its kind by dynamic_cast,
 * so one function serves several kinds and passes over those it does not know. Where the toolkit's
 * setter reports nothing by itself, the action changes the widget and then sends the matching
 * event, so that the program's handlers run. Key presses and resizing go through the event loop
 * instead and wait there for the display to catch up.
 */
#include "platform/ui/ControlTesting.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "../../src/WxBoundary.h"
#include "platform/ui/ToolkitTesting.h"

namespace {

std::string toUtf8(const wxString& text) { return std::string(text.utf8_str()); }
wxString fromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

// Handlers have run when this returns, so the caller can read their answer from the event, as
// ChooseNativeTab does with a veto.
void send(wxWindow* window, wxEvent& event) {
  event.SetEventObject(window);
  window->HandleWindowEvent(event);
}

void readList(wxListCtrl* list, NativeControlState& state) {
  for (long item = 0; item < list->GetItemCount(); ++item) {
    std::string row;
    // At least one column is read, so a list without columns still yields its item texts.
    for (int col = 0; col < std::max(list->GetColumnCount(), 1); ++col)
      row += (col ? " | " : "") + toUtf8(list->GetItemText(item, col));
    state.rows.push_back(row);
  }
  // The search starts before the first item and gives -1 when nothing is selected.
  state.selection = static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

}  // namespace

NativeControlState ReadNativeControlState(const CWnd& control) {
  NativeControlState state;
  wxWindow* window = NativeControlWindow(&control);
  if (!window) return state;
  // The label is only the first guess: edit fields and combo boxes replace it below with their
  // value, so this has to come before those casts.
  state.text = toUtf8(window->GetLabel());
  state.enabled = window->IsEnabled();
  state.shown = window->IsShown();
  state.focused = wxWindow::FindFocus() == window;
  wxRect r = window->GetRect();
  state.rect = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
  if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
    state.text = toUtf8(edit->GetValue());
    state.editable = edit->IsEditable();
  }
  if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
    state.text = toUtf8(combo->GetValue());
    state.selection = combo->GetSelection();
    for (unsigned i = 0; i < combo->GetCount(); ++i) state.rows.push_back(toUtf8(combo->GetString(i)));
  }
  // Other kinds of control keep -1, which tells "not checkable" from an unticked 0.
  if (auto* check = dynamic_cast<wxCheckBox*>(window)) state.checked = check->GetValue() ? 1 : 0;
  if (auto* radio = dynamic_cast<wxRadioButton*>(window)) state.checked = radio->GetValue() ? 1 : 0;
  if (auto* list = dynamic_cast<wxListCtrl*>(window)) readList(list, state);
  if (auto* spin = dynamic_cast<wxSpinButton*>(window)) state.value = spin->GetValue();
  if (auto* gauge = dynamic_cast<wxGauge*>(window)) state.value = gauge->GetValue();
  if (auto* book = dynamic_cast<wxBookCtrlBase*>(window)) {
    state.selection = book->GetSelection();
    for (size_t i = 0; i < book->GetPageCount(); ++i) state.rows.push_back(toUtf8(book->GetPageText(i)));
  }
  return state;
}

// SetValue raises the text event by itself, unlike the setters of check boxes and selections, so
// nothing is sent here.
void TypeIntoNative(const CWnd& control, const std::string& text) {
  wxWindow* window = NativeControlWindow(&control);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) edit->SetValue(fromUtf8(text));
  if (auto* combo = dynamic_cast<wxComboBox*>(window)) combo->SetValue(fromUtf8(text));
}

void ClickNativeCheck(const CWnd& control) {
  wxWindow* window = NativeControlWindow(&control);
  if (auto* check = dynamic_cast<wxCheckBox*>(window)) {
    // The new state is set before the event goes out, because a handler may read either the widget
    // or the event; an unticked box reports 1.
    check->SetValue(!check->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, window->GetId());
    event.SetInt(check->GetValue());
    send(window, event);
  }
  if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
    // Setting a radio button clears the others of its group but sends no event, hence the explicit
    // one. Clicking a button already chosen reports again.
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, window->GetId());
    event.SetInt(1);
    send(window, event);
  }
}

// The index must name an existing entry, since the combo box's text is fetched with it for the
// event.
void ChooseNativeEntry(const CWnd& control, int index) {
  wxWindow* window = NativeControlWindow(&control);
  if (auto* combo = dynamic_cast<wxComboBox*>(window)) {
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, window->GetId());
    event.SetInt(index);
    event.SetString(combo->GetString(static_cast<unsigned>(index)));
    send(window, event);
  }
  // Selecting a row reports it as the user's click does.
  if (auto* list = dynamic_cast<wxListCtrl*>(window)) list->SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void ClickNativeColumn(const CWnd& list, int column) {
  wxWindow* window = NativeControlWindow(&list);
  if (!window) return;
  wxListEvent event(wxEVT_LIST_COL_CLICK, window->GetId());
  event.SetColumn(column);
  send(window, event);
}

// Only the activation event is sent; the row's selection stays as it was, so a handler that reads
// the selection needs ChooseNativeEntry first.
void DoubleClickNativeRow(const CWnd& list, int row) {
  wxWindow* window = NativeControlWindow(&list);
  if (!window) return;
  wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, window->GetId());
  event.SetIndex(row);
  send(window, event);
}

void PressNativeSpin(const CWnd& spin, bool up) {
  auto* window = dynamic_cast<wxSpinButton*>(NativeControlWindow(&spin));
  if (!window) return;
  wxSpinEvent event(up ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, window->GetId());
  // The event carries the position one step on: at 5, up reports 6 and down reports 4, while
  // GetValue still gives 5 to the handler.
  event.SetPosition(window->GetValue() + (up ? 1 : -1));
  send(window, event);
}

void ChooseNativeTab(const CWnd& tabs, int index) {
  auto* book = dynamic_cast<wxBookCtrlBase*>(NativeControlWindow(&tabs));
  if (!book) return;
  // Handlers are asked first with the new and the current index, and a veto leaves the current tab
  // in place.
  wxBookCtrlEvent event(wxEVT_NOTEBOOK_PAGE_CHANGING, book->GetId(), index, book->GetSelection());
  send(book, event);
  // ChangeSelection, unlike SetSelection, sends no page events, so the handler is not asked a
  // second time.
  if (event.IsAllowed()) book->ChangeSelection(static_cast<size_t>(index));
}

void FocusNative(const CWnd& control) {
  if (wxWindow* window = NativeControlWindow(&control)) window->SetFocus();
}

void PressKeyInControl(const CWnd& control, WORD virtualKey, BYTE modifiers) {
  wxWindow* window = NativeControlWindow(&control);
  if (!window) return;
  wxUIActionSimulator sim;
  // Keys go where the pointer is when no window manager gives the focus.
  sim.MouseMove(window->ClientToScreen(wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2)));
  // The simulated pointer move has to be processed before the focus is set and the key sent; the
  // wait is cut off after five seconds.
  RunUntilIdle(nullptr, 5000);
  window->SetFocus();
  sim.Char(NativeKeyOf(virtualKey), NativeModifiersOf(modifiers));
}

NativeSize NativeDialogSize(const CDialog& dialog) {
  wxWindow* window = NativeDialogWindow(&dialog);
  if (!window) return {};
  wxSize size = window->GetSize();
  return {size.x, size.y};
}

// Returns the size read back from the window, not the one asked for, so a caller sees what the
// window really took; 0 by 0 means it has no window.
NativeSize ResizeNativeDialog(const CDialog& dialog, int width, int height) {
  wxWindow* window = NativeDialogWindow(&dialog);
  if (!window) return {};
  wxSize wanted = wxSize(width, height);
  window->SetSize(wanted);
  // The window takes the size it is allowed when the display has configured it.
  wxSize expected(std::max(wanted.x, window->GetMinSize().x), std::max(wanted.y, window->GetMinSize().y));
  // The result is not checked: if the size never arrives, the function still goes on and returns
  // the actual one.
  RunUntil([window, expected] { return window->GetSize() == expected; }, 20000);
  RunUntilIdle();
  return NativeDialogSize(dialog);
}
