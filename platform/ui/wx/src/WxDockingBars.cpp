/*
 * Keeps control bar objects and the panes of a wxAuiManager in step, in both directions. Sync
 * pushes a bar's state to its pane, making the pane on first use, and ReadBack reports to the bars
 * what the user has dragged or resized. Both compare against the place last recorded for each
 * pane, so the program's own layout is not reported as the user's. Closing a pane is reported at
 * once, through the manager's event.
 */
#include "WxDockingBars.h"

#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "WxBoundary.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SizingControlBar.h"
#include "platform/ui/TreeCtrl.h"

std::unique_ptr<CControlPeer> CreateToolkitTreePeer(CTreeCtrl* tree, wxWindow* parent);
std::unique_ptr<CControlPeer> CreateToolkitRichEditPeer(CRichEditCtrl* edit, wxWindow* parent);

namespace {

int directionOf(DWORD side) {
  switch (side) {
    case CBRS_ALIGN_TOP: return wxAUI_DOCK_TOP;
    case CBRS_ALIGN_RIGHT: return wxAUI_DOCK_RIGHT;
    case CBRS_ALIGN_BOTTOM: return wxAUI_DOCK_BOTTOM;
    default: return wxAUI_DOCK_LEFT;
  }
}

// Reverses directionOf for the four sides; any other direction counts as left.
DWORD sideOf(int direction) {
  switch (direction) {
    case wxAUI_DOCK_TOP: return CBRS_ALIGN_TOP;
    case wxAUI_DOCK_RIGHT: return CBRS_ALIGN_RIGHT;
    case wxAUI_DOCK_BOTTOM: return CBRS_ALIGN_BOTTOM;
    default: return CBRS_ALIGN_LEFT;
  }
}

wxSize sizeOf(CSize size) { return wxSize(static_cast<int>(size.cx), static_cast<int>(size.cy)); }
CSize sizeOf(wxSize size) { return CSize{size.x, size.y}; }

}  // namespace

// The place last given to a pane, to tell the user's changes from the program's.
struct CWxDocking::Applied {
  wxWindow* pane = nullptr;
  bool visible = false;
  bool floating = false;
  DWORD side = 0;
  // The floating size while floating, otherwise the panel's laid-out size.
  wxSize size;
};

wxWindow* NativeHeldWindow(const CWnd* control) {
  auto* holder = control ? dynamic_cast<CNativeWindowHolder*>(control->GetPeer()) : nullptr;
  return holder ? holder->NativeWindow() : nullptr;
}

// Content that is neither a tree nor a rich edit, or is null, gets no peer and leaves the pane
// empty.
void CreateToolkitBarContent(CSizingControlBar& bar, wxWindow* pane) {
  CWnd* content = bar.GetContent();
  if (auto* tree = dynamic_cast<CTreeCtrl*>(content))
    tree->AttachPeer(CreateToolkitTreePeer(tree, pane));
  else if (auto* edit = dynamic_cast<CRichEditCtrl*>(content))
    edit->AttachPeer(CreateToolkitRichEditPeer(edit, pane));
}

CWxDocking::CWxDocking(wxFrame* frame, wxWindow* desktop)
    : m_pFrame(frame), m_pManager(std::make_unique<wxAuiManager>(frame, wxAUI_MGR_DEFAULT)) {
  m_pManager->AddPane(desktop, wxAuiPaneInfo().Name("desktop").CenterPane().PaneBorder(false));
  m_pManager->Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
    event.Skip();
    for (auto& [bar, applied] : m_applied)
      if (event.GetPane() && event.GetPane()->window == applied->pane) {
        // A lambda cannot portably capture a structured binding, hence the plain copy.
        CSizingControlBar* closed = bar;
        applied->visible = false;
        SafeCall([closed] { closed->OnUserClosed(); });
      }
  });
  m_pManager->Update();
}

// The manager must let go of the frame's event handling before it is destroyed.
CWxDocking::~CWxDocking() { m_pManager->UnInit(); }

wxWindow* CWxDocking::makePane(CSizingControlBar& bar) {
  auto* pane = new wxPanel(m_pFrame, wxID_ANY);
  CreateToolkitBarContent(bar, pane);
  return pane;
}

// Reports at most one change per call. A bar recorded as docked left at 200x400 and now on the
// right gives OnUserDocked, even if its size changed too; one still on the left but 260 wide gives
// OnUserResized.
void CWxDocking::readBack(CSizingControlBar& bar, Applied& applied) {
  wxAuiPaneInfo& info = m_pManager->GetPane(applied.pane);
  if (!info.IsOk()) return;
  const bool floating = info.IsFloating();
  const DWORD side = sideOf(info.dock_direction);
  const wxSize size = floating ? info.floating_size : applied.pane->GetSize();
  // The side is compared only for docked panes, as a floating one has no side in use.
  if (floating != applied.floating || (!floating && side != applied.side)) {
    if (floating)
      bar.OnUserFloated(sizeOf(size));
    else
      bar.OnUserDocked(side, sizeOf(size));
  } else if (size != applied.size) {
    bar.OnUserResized(sizeOf(size));
  }
  applied.floating = floating;
  applied.side = side;
  applied.size = size;
}

void CWxDocking::Sync(CSizingControlBar& bar) {
  std::unique_ptr<Applied>& applied = m_applied[&bar];
  if (!applied) {
    applied = std::make_unique<Applied>();
    applied->pane = makePane(bar);
    m_pManager->AddPane(applied->pane, wxAuiPaneInfo().Name(wxString::Format("bar%u", bar.GetBarId())));
  } else {
    // The user's unreported changes must reach the bar first, or the settings below would
    // overwrite them with its old state.
    readBack(bar, *applied);
  }
  wxAuiPaneInfo& info = m_pManager->GetPane(applied->pane);
  const DWORD style = bar.GetDockStyle();
  info.Caption(wxString::FromUTF8(bar.GetTitle().str()))
      .CloseButton(true)
      .MinSize(60, 40)
      .LeftDockable(style & CBRS_ALIGN_LEFT)
      .RightDockable(style & CBRS_ALIGN_RIGHT)
      .TopDockable(style & CBRS_ALIGN_TOP)
      .BottomDockable(style & CBRS_ALIGN_BOTTOM);
  if (bar.IsFloating()) {
    info.Float().FloatingSize(sizeOf(bar.m_szFloat));
  } else {
    info.Dock().Direction(directionOf(bar.GetDockSide())).BestSize(sizeOf(bar.CurrentSize()));
  }
  info.Show(bar.IsVisible() != 0);
  m_pManager->Update();
  applied->visible = bar.IsVisible() != 0;
  applied->floating = bar.IsFloating() != 0;
  applied->side = bar.GetDockSide();
  // Taken after Update, since the layout may grant another size than requested: if 200 is asked
  // and 180 given, recording 180 keeps the next readBack quiet.
  applied->size = bar.IsFloating() ? info.floating_size : applied->pane->GetSize();
}

void CWxDocking::ReadBack() {
  for (auto& [bar, applied] : m_applied) readBack(*bar, *applied);
}
