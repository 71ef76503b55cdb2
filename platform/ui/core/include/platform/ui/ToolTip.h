// A tool tip over a view whose text the view supplies on request: the view relays its
// mouse messages, asks for an update where the text may have changed, and pops the tip
// when it should go. Without a window (headless) it keeps the same state.
#pragma once

#include <functional>
#include <memory>

#include "platform/afx/CString.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ViewPeer.h"

class CView;

constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;

class CToolTipCtrl {
 public:
  // The text for the mouse at a point of the owner's client area; empty for none.
  using TextProvider = std::function<CString(CPoint)>;

  // Over the owner's canvas when it has one.
  BOOL Create(CView* owner, TextProvider provider);
  // A mouse message of the owner: a move to another point takes the tip away unless the
  // text there is the same; a button pops it.
  void RelayEvent(UINT message, CPoint client);
  // Asks for the text at the last point and shows it there (none hides the tip).
  void Update();
  void Pop();

  BOOL IsShown() const { return m_bShown; }
  const CString& ShownText() const { return m_strShown; }

 private:
  std::unique_ptr<CToolTipPeer> m_pPeer;
  TextProvider m_provider;
  CPoint m_point;
  CString m_strShown;
  BOOL m_bShown = FALSE;
};
