// Docking bars that the user sizes: a bar with a title and one control filling it, docked
// at one of the main frame's four edges around the child-window area or floating in a
// window of its own, shown or hidden. The bar object keeps its place and its three sizes
// (docked at the top or bottom, docked left or right, floating); the back end shows it
// and reports what the user did (docked it elsewhere, floated it, sized it, closed it).
// The frame saves and restores every bar's place under the application's profile name.
#pragma once

#include <vector>

#include "platform/ui/Frame.h"
#include "platform/ui/Geometry.h"

class CSizingMDIFrameWnd;

class CSizingControlBar : public CControlBar {
  DECLARE_DYNAMIC(CSizingControlBar)
 public:
  // The bar's title, its size when first docked, its style (the CBRS_ALIGN_ side it
  // starts at, WS_VISIBLE) and its id, which is also the command that shows it.
  BOOL Create(LPCTSTR title, CFrameWnd* parent, CSize defaultSize, DWORD style, UINT id);
  const CString& GetTitle() const { return m_strTitle; }

  // The control that fills the bar (owned by the bar's owner); set before the bar is shown.
  void SetContent(CWnd* content) { m_pContent = content; }
  CWnd* GetContent() const { return m_pContent; }

  // The sides the bar may dock at (CBRS_ALIGN_ bits; 0: it only floats).
  void EnableDocking(DWORD dockStyle);
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  // The docking style put aside while the bar may not dock (the toggle of the tree's Dock).
  DWORD m_dwAllowDockingState = CBRS_ALIGN_ANY;

  // Where the bar is: the side it is docked at (CBRS_ALIGN_LEFT ...), or floating.
  DWORD GetDockSide() const { return m_dwDockSide; }
  BOOL IsFloating() const { return m_bFloating; }
  BOOL IsHorzDocked() const { return !m_bFloating && (m_dwDockSide & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0; }
  BOOL IsVertDocked() const { return !m_bFloating && (m_dwDockSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0; }
  // The size of the place the bar is in now.
  CSize CurrentSize() const;

  // The three sizes: docked horizontally, docked vertically, floating.
  CSize m_szHorz;
  CSize m_szVert;
  CSize m_szFloat;

  // The back end's reports of what the user did.
  void OnUserDocked(DWORD side, CSize size);
  void OnUserFloated(CSize size);
  void OnUserResized(CSize size);
  void OnUserClosed();

  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

 private:
  friend class CSizingMDIFrameWnd;
  CString m_strTitle;
  CWnd* m_pContent = nullptr;
  DWORD m_dwDockStyle = 0;
  DWORD m_dwDockSide = CBRS_ALIGN_LEFT;
  BOOL m_bFloating = FALSE;
};

// The main frame that docks sizing bars on all four sides of its child-window area.
class CSizingMDIFrameWnd : public CMDIFrameWnd {
  DECLARE_DYNAMIC(CSizingMDIFrameWnd)
 public:
  // The sides at which bars may dock (CBRS_ALIGN_ANY: all four).
  void EnableDocking(DWORD dockStyle) { m_dwDockSides = dockStyle; }
  DWORD GetDockingSides() const { return m_dwDockSides; }
  // Docks the bar at a side (CBRS_ALIGN_ bits; 0 its own side) or floats it.
  void DockControlBar(CSizingControlBar* bar, DWORD side = 0);
  void FloatControlBar(CSizingControlBar* bar);

  // The bars' places and sizes under the profile name: FALSE when none was saved (the
  // first start). What the back end knows of the user's moves is taken first.
  BOOL LoadBarState(LPCTSTR profileName);
  void SaveBarState(LPCTSTR profileName);
  // The places now in force reach the back end.
  void SetDockState();
  const std::vector<CSizingControlBar*>& SizingBars() const { return m_sizingBars; }

 private:
  friend class CSizingControlBar;
  std::vector<CSizingControlBar*> m_sizingBars;
  DWORD m_dwDockSides = 0;
};
