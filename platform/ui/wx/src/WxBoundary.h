// The one boundary between toolkit events and the framework: every event handler runs
// the framework's code through SafeCall, which turns an exception into the application's
// exception handling and an orderly end of the program.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class CDialog;
class CDialogPeer;
class CFrameWnd;
class CWnd;
class CWindowBackend;
class wxWindow;
struct DialogDef;

void SafeCall(const std::function<void()>& action);

// The name of a dialog bar's panel in a child frame's client area, which views keep below them.
inline constexpr const char* kDialogBarName = "j5DialogBar";

// The native window of a frame, or null while it has none.
wxWindow* NativeFrameWindow(const CFrameWnd* frame);

// The back end that makes toolkit windows.
CWindowBackend& ToolkitWindowBackend();
std::unique_ptr<CDialogPeer> CreateToolkitDialogPeer(CDialog* dialog, const DialogDef& def, CWnd* parent);
// The native window of a dialog, or of a control of a dialog; null while it has none.
wxWindow* NativeDialogWindow(const CDialog* dialog);
// The dialog object whose native window this is; null for any other window.
CDialog* DialogOfNativeWindow(wxWindow* window);
wxWindow* NativeControlWindow(const CWnd* control);
// Property sheets: the peer of a new sheet, its native window, and the sheet object of a
// native window (null for any other window).
class CPropertySheet;
class CPropertySheetPeer;
std::unique_ptr<CPropertySheetPeer> CreateToolkitPropertySheetPeer(CPropertySheet* sheet,
                                                                   const std::vector<const DialogDef*>& pages,
                                                                   const DialogDef* footer, CWnd* parent);
wxWindow* NativeSheetWindow(const CPropertySheet* sheet);
CPropertySheet* SheetOfNativeWindow(wxWindow* window);
// Child frames on a frame's desktop (the child-window area): the peer of a new child, the
// places of the children after the desktop changed size, and the area Cascade and Tile
// fill.
class CChildFramePeer;
class CMDIChildWnd;
struct RECT;
std::unique_ptr<CChildFramePeer> CreateToolkitChildFramePeer(CMDIChildWnd* child, wxWindow* desktop);
void LayoutDesktop(wxWindow* desktop);
// The area inside a child frame's caption and border, where its view lives.
wxWindow* NativeChildClientArea(const CMDIChildWnd* child);
class CTextView;
class CTextViewPeer;
std::unique_ptr<CTextViewPeer> CreateToolkitTextViewPeer(CTextView* view, wxWindow* parent);
RECT DesktopArrangeArea(wxWindow* desktop);
class CEditorView;
class CEditorViewPeer;
std::unique_ptr<CEditorViewPeer> CreateToolkitEditorViewPeer(CEditorView* view, wxWindow* parent);
wxWindow* NativeDesktopWindow(const CFrameWnd* frame);

// A peer that stands for one toolkit window (the bars' controls), which the smoke tests
// read back.
class CNativeWindowHolder {
 public:
  virtual ~CNativeWindowHolder() = default;
  virtual wxWindow* NativeWindow() const = 0;
};
// The toolkit window of a control whose peer holds one, or null.
wxWindow* NativeHeldWindow(const CWnd* control);

// Runs the windows' timers on the toolkit's (true), or stops them all (false).
void InstallToolkitTimers(bool install);
// The clipboard text through the toolkit's clipboard (true), or the process's (false).
void InstallToolkitClipboard(bool install);

// The toolkit's window ids are small (below 0x7FFF, and some are its own stock ids), the
// framework's command ids are not: each command id gets a toolkit id of its own, given
// out in the order they are first asked for.
int NativeCommandId(unsigned commandId);
unsigned CommandIdOfNative(int nativeId);
