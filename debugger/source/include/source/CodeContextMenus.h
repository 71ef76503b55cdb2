// The context menus of the code windows, POPUPSRC (110) and POPUPDASM (111), and the rules
// that grey their entries for the cursor line. The rules read plain facts, so that a
// table of cases tests them without a window.
#pragma once

#include <optional>
#include <vector>

#include "platform/afx/AfxTypes.h"
#include "platform/ui/Geometry.h"

class CMenu;
class CView;
class CNqBaseApp;

constexpr UINT kSourcePopupMenu = 110;
constexpr UINT kDasmPopupMenu = 111;

// What the source window's rules read of the cursor line and the application.
struct SourceMenuFacts {
  bool noCode = false;               // the line has no code address
  bool noBreakpoint = false;         // no code address of the line holds a breakpoint
  bool noHardwareBreaks = false;     // a reduced debug mode without hardware breakpoints
  bool running = false;              // the target runs or steps
  bool noExecutedMarks = false;      // the target keeps no instruction-executed marks
  bool noHighlight = false;
};

struct DasmMenuFacts {
  bool notExecutable = false;
  bool noBreakpoint = false;
  bool noHardwareBreaks = false;
  bool noExecutedMarks = false;
  bool noDebugInfo = false;          // no program with debug information is loaded
  bool noHighlight = false;
};

std::vector<UINT> SourceMenuGreyed(const SourceMenuFacts& facts);
std::vector<UINT> DasmMenuGreyed(const DasmMenuFacts& facts);

// Where a context-menu request opens the menu, in screen coordinates: (-1, -1), the
// view's top-left corner, for the keyboard's request (this toolkit's menu key asks
// without a point); the point itself when it lies in the client area of that size;
// nothing elsewhere. A mouse request leaves its client point in *client.
std::optional<CPoint> ContextMenuPlace(CView& view, CPoint screen, int width, int height, CPoint* client);

// A reduced debug mode without hardware breakpoints.
bool HasNoHardwareBreaks(const CNqBaseApp& app);
// The menu resource's pop-up with the entries greyed; FALSE when the set lacks the menu.
BOOL LoadGreyedPopup(UINT menuId, const std::vector<UINT>& greyed, CMenu* menu);
