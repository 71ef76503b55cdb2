// A dialog the user may resize: it keeps a list of anchored controls and moves or
// stretches them when the window's size changes, shows a size grip in the bottom-right
// corner, and cannot be made smaller than it was when it opened.
//
// Horizontal modes: 1 the right edge follows the window's right edge; 2 both edges
// follow it; 3 the left edge keeps its proportion to the window width, the width stays;
// 4 the left edge stays, the right edge keeps its proportion to the window width; 5 the
// left edge keeps its proportion, the right edge follows the window's. Vertical modes:
// 1 the bottom follows the window's bottom; 2 both edges follow it; 3 the top keeps its
// proportion to the window height, the height stays. Any other mode changes nothing.
// Widths and heights are the window rectangle's, positions the control's in client
// coordinates; products and quotients are taken in double precision and truncated.
#pragma once

#include <vector>

#include "platform/ui/Dialog.h"

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

struct ResizeAnchor {
  UINT nID = 0;
  int nHorzMode = 0;
  int nVertMode = 0;
  RECT rcControl;
  BYTE bExcludeFromErase = 0;
  double dRatioX = 0;      // horizontal 3 and 5: left / (window width - left)
  double dRatioY = 0;      // vertical 3: top / (window height - top)
  double dRatioRight = 0;  // horizontal 4: right / window width
};

// The anchor of a control at that rectangle in a window of that rectangle.
ResizeAnchor MakeResizeAnchor(UINT id, int horzMode, int vertMode, BOOL excludeFromErase, const RECT& control,
                              const RECT& window);
// Where the anchored control goes when the window changes from oldWindow to newWindow.
RECT MovedAnchorRect(const ResizeAnchor& anchor, const RECT& oldWindow, const RECT& newWindow);

constexpr UINT IDC_SIZE_GRIP = 0x4545;

class CResizingDialog : public CDialog {
  DECLARE_DYNAMIC(CResizingDialog)
 public:
  explicit CResizingDialog(UINT templateId, CWnd* parent = nullptr);

  // Anchors the control of the id; a derived dialog calls it in its own OnInitDialog,
  // after this class's. Nothing for an id whose rectangle cannot be read.
  void AddControl(UINT id, int horzMode, int vertMode, BOOL excludeFromErase);
  BOOL OnInitDialog() override;
  // The back end's report that the window's rectangle changed.
  void OnWindowResized(const RECT& window);
  // The smallest size the user may drag the window to: the opening size once the dialog
  // is initialised, else none (0, 0).
  SIZE GetMinTrackSize() const;

  std::vector<ResizeAnchor> m_Anchors;
  RECT m_rcWindow;
  SIZE m_sizeMin;
  CStatic m_wndGrip;
  BOOL m_bInitialized = FALSE;

 protected:
  // The window's rectangle on the screen, a control's in client coordinates, and the move
  // of a control (the back end's; a test without one gives its own).
  virtual BOOL GetDialogRect(RECT* rect) const;
  virtual BOOL GetControlRect(UINT id, RECT* rect) const;
  virtual void MoveControlWindow(UINT id, const RECT& rect);
  void OnDestroy() override;

 private:
  CWnd* ControlOf(UINT id) const;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
