/*
 * Reaches the wx windows behind the program's frames, children, dialogs and controls, copies what
 * they show into plain values, and plays input into them. Button clicks and menu choices are
 * queued, so nothing has happened yet when those calls return: RunUntil or RunUntilIdle has to
 * turn the event loop before a result is read. A missing native window gives an empty value, false
 * or no action. Calls for idle time share one static queue, which is tied to the current
 * application. Screenshots are copied from the screen after the windows have repainted.
 */
#include "platform/ui/ToolkitTesting.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/stattext.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "../../src/WxBoundary.h"
#include "../../src/WxToolPictures.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PropertySheet.h"

namespace {

// Null both when the frame has no native window and when that window is not a wxFrame, so callers
// need a single check.
wxFrame* nativeOf(const CFrameWnd& frame) { return dynamic_cast<wxFrame*>(NativeFrameWindow(&frame)); }

std::string toUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// One turn of the loop: every waiting event, then idle processing.
void turn() {
  // GetActive is null while no loop runs. The application's queued events and its idle processing
  // are still handled then.
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop) {
    while (loop->Pending()) loop->Dispatch();
  }
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// Two queues have to be empty: the toolkit's own events and those queued on wx event handlers.
// Looking at the first alone would miss the clicks queued by the functions below.
bool settled() {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  return !(loop && loop->Pending()) && !wxTheApp->HasPendingEvents();
}

}  // namespace

// The condition is tested after each turn, so it may run many times and should have no side
// effects that matter. With a deadline of 0 no turn is made and the condition is tested once.
bool RunUntil(const std::function<bool()>& condition, int deadlineMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  while (std::chrono::steady_clock::now() < end) {
    turn();
    if (condition()) return true;
    // Sleeps only when nothing is waiting, so a busy queue is emptied at full speed and an empty
    // one does not spin the processor while a timer or outside event is awaited.
    if (settled()) wxMilliSleep(5);
  }
  // The last turn may have run past the deadline, so the condition gets a final test.
  return condition();
}

// With a null frame this waits only for the queues to empty. With a frame, it must also be visible
// on the screen.
bool RunUntilIdle(const CFrameWnd* frame, int deadlineMs) {
  return RunUntil([frame] { return settled() && (!frame || IsNativeFrameShown(*frame)); }, deadlineMs);
}

bool IsNativeFrameShown(const CFrameWnd& frame) {
  wxFrame* window = nativeOf(frame);
  return window && window->IsShownOnScreen();
}

std::vector<NativeMenu> ReadNativeMenuBar(const CFrameWnd& frame) {
  std::vector<NativeMenu> menus;
  wxFrame* window = nativeOf(frame);
  wxMenuBar* bar = window ? window->GetMenuBar() : nullptr;
  if (!bar) return menus;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
    NativeMenu menu{toUtf8(bar->GetMenuLabel(m)), {}};
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      if (item->IsSeparator()) {
        // A separator is reported as id 0 with no text, enabled and unchecked.
        menu.items.push_back({0, "", true, false});
        continue;
      }
      // The wx id is turned back into the program's command id, so callers can compare it with
      // their own constants. GetItemLabel keeps the mnemonic marks and the accelerator text.
      // IsCheckable is asked first because only checkable items have a check state.
      menu.items.push_back({static_cast<int>(CommandIdOfNative(item->GetId())), toUtf8(item->GetItemLabel()), item->IsEnabled(),
                            item->IsCheckable() && item->IsChecked()});
    }
    menus.push_back(menu);
  }
  return menus;
}

// Sends the event of an opening menu without showing the menu, so the handlers that refresh its
// items run before this returns. The index must be less than the number of menus.
void OpenNativeMenu(const CFrameWnd& frame, int index) {
  wxFrame* window = nativeOf(frame);
  if (!window || !window->GetMenuBar()) return;
  wxMenuEvent event(wxEVT_MENU_OPEN, 0, window->GetMenuBar()->GetMenu(static_cast<size_t>(index)));
  event.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(event);
}

namespace {

// Gives the size and a hash as text, so two pictures can be compared as strings. A bitmap that is
// not valid gives an empty string.
std::string pictureDigest(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return "";
  wxImage image = bitmap.ConvertToImage();
  // FNV-1a over the colours and the transparency.
  std::uint64_t hash = 1469598103934665603ull;
  // The byte is mixed in before the multiplication, the order that makes this FNV-1a. The unsigned
  // product wraps at 64 bits as the hash expects.
  auto add = [&hash](unsigned char byte) { hash = (hash ^ byte) * 1099511628211ull; };
  const int pixels = image.GetWidth() * image.GetHeight();
  // wxImage holds three colour bytes per pixel and keeps the transparency in a separate array. A
  // 16x16 picture adds 768 colour bytes, then 256 more if it has an alpha channel.
  for (int i = 0; i < 3 * pixels; ++i) add(image.GetData()[i]);
  for (int i = 0; image.HasAlpha() && i < pixels; ++i) add(image.GetAlpha()[i]);
  // The size stands in front because the hash covers only the bytes: a 2x8 and a 4x4 picture of
  // one colour would otherwise give the same digest.
  return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + " " + std::to_string(hash);
}

}  // namespace

// Uses the same digest as ReadNativeToolBar, so a tool's picture can be matched to its name.
std::string ThemedToolPictureDigest(const char* name) { return pictureDigest(ThemedToolPicture(name)); }

std::vector<NativeTool> ReadNativeToolBar(const CFrameWnd& frame) {
  std::vector<NativeTool> tools;
  wxFrame* window = nativeOf(frame);
  wxToolBar* bar = window ? window->GetToolBar() : nullptr;
  if (!bar) return tools;
  for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    if (tool->IsSeparator())
      tools.push_back({0, true, "", ""});
    else
      tools.push_back({static_cast<int>(CommandIdOfNative(tool->GetId())), tool->IsEnabled(), toUtf8(tool->GetShortHelp()),
                       pictureDigest(tool->GetNormalBitmap())});
  }
  return tools;
}

std::vector<std::string> ReadNativeStatusBar(const CFrameWnd& frame) {
  std::vector<std::string> panes;
  wxFrame* window = nativeOf(frame);
  wxStatusBar* bar = window ? window->GetStatusBar() : nullptr;
  // The test for a null bar is part of the loop condition, so a frame without a status bar gives
  // no panes.
  for (int i = 0; bar && i < bar->GetFieldsCount(); ++i) panes.push_back(toUtf8(bar->GetStatusText(i)));
  return panes;
}

// Looks only at the direct children of the client area and takes the first text control. An empty
// result may mean an empty control or none at all.
std::string ReadNativeChildText(const CMDIChildWnd& child) {
  wxWindow* area = NativeChildClientArea(&child);
  if (!area) return "";
  for (wxWindow* w : area->GetChildren())
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->GetValue().utf8_string();
  return "";
}

bool IsNativeChildTextEditable(const CMDIChildWnd& child) {
  wxWindow* area = NativeChildClientArea(&child);
  if (!area) return false;
  for (wxWindow* w : area->GetChildren())
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->IsEditable();
  return false;
}

namespace {

// Calls visit for the direct children of each dialog bar in the child's client area. The walk
// can't be stopped from inside, so callers that want one match keep a flag and ignore the rest.
template <class Visit>
void visitChildBars(const CMDIChildWnd& child, Visit visit) {
  wxWindow* area = NativeChildClientArea(&child);
  if (!area) return;
  for (wxWindow* bar : area->GetChildren())
    if (bar->GetName() == kDialogBarName)
      for (wxWindow* item : bar->GetChildren()) visit(item);
}

}  // namespace

std::vector<std::string> ReadNativeChildBarTexts(const CMDIChildWnd& child) {
  std::vector<std::string> texts;
  visitChildBars(child, [&](wxWindow* item) {
    auto* choice = dynamic_cast<wxChoice*>(item);
    // A choice is read by its selected entry, other controls by their label.
    texts.push_back(toUtf8(choice ? choice->GetStringSelection() : item->GetLabel()));
  });
  return texts;
}

bool ClickNativeChildBarButton(const CMDIChildWnd& child, const std::string& label) {
  bool clicked = false;
  visitChildBars(child, [&](wxWindow* item) {
    auto* button = dynamic_cast<wxButton*>(item);
    // Once one button has matched, the flag makes the later visits return, so two buttons with the
    // same label give one click.
    if (clicked || !button || toUtf8(button->GetLabel()) != label) return;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->AddPendingEvent(event);
    clicked = true;
  });
  return clicked;
}

bool ChooseNativeChildBarEntry(const CMDIChildWnd& child, int index) {
  bool chosen = false;
  visitChildBars(child, [&](wxWindow* item) {
    auto* choice = dynamic_cast<wxChoice*>(item);
    // A choice with too few entries is passed over and the next one is tried: index 3 skips a
    // choice of 2 entries and lands in a following one of 5.
    if (chosen || !choice || index >= static_cast<int>(choice->GetCount())) return;
    choice->SetSelection(index);
    // SetSelection sends no event, so the one a user's choice would cause is queued here with the
    // index in it.
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->GetEventHandler()->AddPendingEvent(event);
    chosen = true;
  });
  return chosen;
}

bool IsNativeChildEnabled(const CMDIChildWnd& child) {
  wxWindow* area = NativeChildClientArea(&child);
  return area && area->IsEnabled();
}

std::string ReadNativeTitle(const CFrameWnd& frame) {
  wxFrame* window = nativeOf(frame);
  return window ? toUtf8(window->GetTitle()) : "";
}

void ChooseNativeMenuItem(const CFrameWnd& frame, UINT commandId) {
  wxFrame* window = nativeOf(frame);
  if (!window) return;
  // The event must carry the wx id of the command, the reverse of the mapping used when the menu
  // is read.
  wxCommandEvent event(wxEVT_MENU, NativeCommandId(commandId));
  event.SetEventObject(window);
  window->GetEventHandler()->AddPendingEvent(event);
}

void SendAppActivation(bool active) {
  if (!wxTheApp) return;
  // QueueEvent takes ownership of the event, so it is made on the heap and not deleted here.
  wxActivateEvent* event = new wxActivateEvent(wxEVT_ACTIVATE_APP, active);
  wxTheApp->QueueEvent(event);
}

int NativeKeyOf(WORD virtualKey) {
  // The function keys are consecutive in both numberings, so the distance from F1 carries over:
  // VK_F5 is 4 above VK_F1 and gives WXK_F1 + 4, which is WXK_F5.
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return WXK_F1 + (virtualKey - VK_F1);
  switch (virtualKey) {
    case VK_NEXT: return WXK_PAGEDOWN;
    case VK_PRIOR: return WXK_PAGEUP;
    case VK_DOWN: return WXK_DOWN;
    case VK_UP: return WXK_UP;
    case VK_INSERT: return WXK_INSERT;
    case VK_DELETE: return WXK_DELETE;
    // Letters and digits have the same codes on both sides and pass through unchanged.
    default: return virtualKey;
  }
}

// Each flag is translated on its own and the results are joined, so FSHIFT with FCONTROL gives
// wxMOD_SHIFT | wxMOD_CONTROL, and 0 stays 0.
int NativeModifiersOf(BYTE modifiers) {
  return (modifiers & FSHIFT ? wxMOD_SHIFT : 0) | (modifiers & FCONTROL ? wxMOD_CONTROL : 0) |
         (modifiers & FALT ? wxMOD_ALT : 0);
}

namespace {

void pressInto(wxFrame* window, WORD virtualKey, BYTE modifiers) {
  wxUIActionSimulator sim;
  // Keys go where the pointer is when no window manager gives the focus.
  sim.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(window->GetSize().x / 2, window->GetSize().y / 2));
  sim.Char(NativeKeyOf(virtualKey), NativeModifiersOf(modifiers));
}

}  // namespace

// Brings the frame to the front and gives it the focus before the key is sent.
// PressKeyWhereFocused leaves the focus alone, which suits checks of who receives the keys.
void PressKey(const CFrameWnd& frame, WORD virtualKey, BYTE modifiers) {
  wxFrame* window = nativeOf(frame);
  if (!window) return;
  window->Raise();
  window->SetFocus();
  pressInto(window, virtualKey, modifiers);
}

void PressKeyWhereFocused(const CFrameWnd& frame, WORD virtualKey, BYTE modifiers) {
  if (wxFrame* window = nativeOf(frame)) pressInto(window, virtualKey, modifiers);
}

bool HasNativeFocus(const CMDIChildWnd& child) {
  wxWindow* area = NativeChildClientArea(&child);
  wxWindow* window = area ? area->GetParent() : nullptr;
  // Climbs from the focused window through its parents until it meets the child's window. It stops
  // at a top-level window, so a dialog that has the child among its ancestors doesn't count as
  // focus in the child.
  for (wxWindow* w = wxWindow::FindFocus(); window && w; w = w->IsTopLevel() ? nullptr : w->GetParent())
    if (w == window) return true;
  return false;
}

// The action never runs inside this call: CallAfter queues it for a later turn of the loop.
void CallSoon(std::function<void()> action) { wxTheApp->CallAfter([action] { action(); }); }

namespace {

// The actions waiting for the next rest of the loop, run by one handler of the
// application's idle event; those that they queue wait for the rest after.
struct IdleCalls {
  std::vector<std::function<void()>> waiting;
  // The application whose idle event onIdle is bound to, or null before the first call. CallAtIdle
  // compares it with wxTheApp to notice a new application.
  wxAppConsole* boundTo = nullptr;
  void onIdle(wxIdleEvent& event) {
    // Skipping lets the other idle handlers see the event too.
    event.Skip();
    std::vector<std::function<void()>> now;
    // The list is emptied before anything runs. An action may call CallAtIdle, which adds to
    // waiting, and growing the vector being iterated would invalidate the loop.
    now.swap(waiting);
    for (const auto& action : now) action();
    // Without the request, actions queued during this round could wait until some other event
    // wakes the loop.
    if (!waiting.empty()) event.RequestMore();
  }
};
IdleCalls& idleCalls() {
  // Static, because the bound handler keeps a pointer to this object between calls.
  static IdleCalls calls;
  return calls;
}

}  // namespace

void CallAtIdle(std::function<void()> action) {
  IdleCalls& calls = idleCalls();
  // When the application has changed, actions left over from the earlier one are dropped and the
  // handler is bound to the new one. Otherwise the existing binding is used again.
  if (calls.boundTo != wxTheApp) {
    calls.waiting.clear();
    wxTheApp->Bind(wxEVT_IDLE, &IdleCalls::onIdle, &calls);
    calls.boundTo = wxTheApp;
  }
  calls.waiting.push_back(std::move(action));
  // A loop at rest sends no idle events by itself, so it is woken to run the action.
  wxWakeUpIdle();
}

bool IsNativeDialogShown(const CDialog& dialog) {
  wxWindow* window = NativeDialogWindow(&dialog);
  return window && window->IsShownOnScreen();
}

std::string ReadNativeDialogTitle(const CDialog& dialog) {
  auto* window = dynamic_cast<wxTopLevelWindow*>(NativeDialogWindow(&dialog));
  return window ? toUtf8(window->GetTitle()) : "";
}

// A list control gives one string per row with its columns joined, so cells "main" and "3" become
// "main | 3". Any other control gives its label as the single element, and a missing window gives
// an empty vector.
std::vector<std::string> ReadNativeControl(const CWnd& control) {
  wxWindow* window = NativeControlWindow(&control);
  if (!window) return {};
  auto* list = dynamic_cast<wxListCtrl*>(window);
  if (!list) return {toUtf8(window->GetLabel())};
  std::vector<std::string> rows;
  for (long item = 0; item < list->GetItemCount(); ++item) {
    std::string row;
    for (int col = 0; col < list->GetColumnCount(); ++col) row += (col ? " | " : "") + toUtf8(list->GetItemText(item, col));
    rows.push_back(row);
  }
  return rows;
}

void ClickNativeButton(const CWnd& button) {
  wxWindow* window = NativeControlWindow(&button);
  if (!window) return;
  wxCommandEvent event(wxEVT_BUTTON, window->GetId());
  event.SetEventObject(window);
  window->GetEventHandler()->AddPendingEvent(event);
}

namespace {

// Returns the first shown window with exactly this title, so titles should be unique among the
// open windows.
wxTopLevelWindow* topLevelTitled(const std::string& title) {
  for (wxWindow* top : wxTopLevelWindows) {
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    if (window && window->IsShown() && toUtf8(window->GetTitle()) == title) return window;
  }
  return nullptr;
}

// Declared ahead because SaveScreenshot calls it before its definition.
std::string saveScreenshotOf(wxWindow* window, const std::string& name);

}  // namespace

CDialog* FindShownDialog(const std::string& title) {
  wxTopLevelWindow* window = topLevelTitled(title);
  return window ? DialogOfNativeWindow(window) : nullptr;
}

NativeBox ReadNativeBox(const std::string& title) {
  NativeBox box;
  wxTopLevelWindow* window = topLevelTitled(title);
  if (!window) return box;
  box.shown = window->IsShownOnScreen();
  // Only direct children are read here, while ClickNativeBoxButton searches the whole tree.
  for (wxWindow* child : window->GetChildren()) {
    if (auto* gauge = dynamic_cast<wxGauge*>(child)) box.bar = gauge->GetValue();
    if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child)) box.labels.push_back(toUtf8(child->GetLabel()));
    if (auto* combo = dynamic_cast<wxComboBox*>(child)) box.fields.push_back(toUtf8(combo->GetValue()));
    else if (auto* text = dynamic_cast<wxTextCtrl*>(child)) box.fields.push_back(toUtf8(text->GetValue()));
  }
  return box;
}

bool ClickNativeBoxButton(const std::string& title, const std::string& label) {
  wxTopLevelWindow* window = topLevelTitled(title);
  if (!window) return false;
  // A std::function, because the lambda has to call itself by name to search nested panels.
  std::function<wxButton*(wxWindow*)> find = [&](wxWindow* parent) -> wxButton* {
    for (wxWindow* child : parent->GetChildren()) {
      auto* button = dynamic_cast<wxButton*>(child);
      // Mnemonic marks are stripped before comparing, so the label "Yes" finds a button labelled
      // "&Yes".
      if (button && toUtf8(wxStripMenuCodes(button->GetLabel())) == label) return button;
      if (wxButton* inner = find(child)) return inner;
    }
    return nullptr;
  };
  wxButton* button = find(window);
  if (!button) return false;
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->GetEventHandler()->AddPendingEvent(event);
  return true;
}

std::string SaveScreenshot(const CWnd& target, const std::string& name) {
  // Stays null if the target is of none of the three kinds, and saveScreenshotOf then returns an
  // empty path.
  wxWindow* window = nullptr;
  if (auto* frame = dynamic_cast<const CFrameWnd*>(&target)) window = nativeOf(*frame);
  if (auto* dialog = dynamic_cast<const CDialog*>(&target)) window = NativeDialogWindow(dialog);
  if (auto* sheet = dynamic_cast<const CPropertySheet*>(&target)) window = NativeSheetWindow(sheet);
  return saveScreenshotOf(window, name);
}

namespace {

std::string saveScreenshotOf(wxWindow* window, const std::string& name) {
  if (!window) return "";
  // What changed since the last paint is drawn now, in every window on the screen.
  for (wxWindow* top : wxTopLevelWindows) {
    top->Refresh();
    top->Update();
  }
  // The result is not used: if the window has not settled after two minutes, the picture is taken
  // all the same.
  RunUntil([window] { return settled() && window->IsShownOnScreen(); }, 120000);
  // The toolkit lays out and paints what changed at its next frames, which come only
  // while a loop runs: one runs for a moment before the picture is taken (only what the
  // picture shows depends on it, no result of a test).
  {
    wxGUIEventLoop loop;
    // Declared after the loop and so destroyed before it, since the timer's handler holds a
    // reference to the loop.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(300);
    loop.Run();
  }
  wxRect rect = window->GetScreenRect();
  wxBitmap bitmap(rect.width, rect.height);
  {
    // The inner block ends before the bitmap is converted, so that the memory DC has released it
    // by then. The pixels come from the screen, so a window lying on top would be in the picture
    // too.
    wxScreenDC screen;
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  }
  std::filesystem::path folder = J5_TEST_OUTPUT_DIR;
  std::error_code ignored;
  // A failure to create the folder is not reported here. It shows when the file can't be saved and
  // the returned path is empty.
  std::filesystem::create_directories(folder, ignored);
  std::string path = (folder / (name + ".png")).string();
  // Added only if no PNG handler is registered yet. wxImage owns the handler from then on.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG) ? path : "";
}

}  // namespace
