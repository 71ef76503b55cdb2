#include "platform/ui/ResizingDialog.h"

IMPLEMENT_DYNAMIC(CResizingDialog, CDialog)

namespace {

LONG widthOf(const RECT& r) { return r.right - r.left; }
LONG heightOf(const RECT& r) { return r.bottom - r.top; }
// A proportional edge: size × ratio / (1 + ratio), truncated toward zero.
LONG proportional(LONG size, double ratio) { return static_cast<LONG>(size * ratio / (1 + ratio)); }

// The near edge keeps its proportion to the window's size, the extent stays.
void keepProportion(LONG& nearEdge, LONG& farEdge, LONG windowSize, double ratio) {
  const LONG extent = farEdge - nearEdge;
  nearEdge = proportional(windowSize, ratio);
  farEdge = nearEdge + extent;
}

}  // namespace

ResizeAnchor MakeResizeAnchor(UINT id, int horzMode, int vertMode, BOOL excludeFromErase, const RECT& control,
                              const RECT& window) {
  ResizeAnchor a;
  a.nID = id;
  a.nHorzMode = horzMode;
  a.nVertMode = vertMode;
  a.rcControl = control;
  a.bExcludeFromErase = excludeFromErase ? 1 : 0;
  const double w = widthOf(window), h = heightOf(window);
  if ((horzMode == 3 || horzMode == 5) && w != control.left) a.dRatioX = control.left / (w - control.left);
  if (horzMode == 4 && w != 0) a.dRatioRight = control.right / w;
  if (vertMode == 3 && h != control.top) a.dRatioY = control.top / (h - control.top);
  return a;
}

RECT MovedAnchorRect(const ResizeAnchor& anchor, const RECT& oldWindow, const RECT& newWindow) {
  const LONG dx = widthOf(newWindow) - widthOf(oldWindow);
  const LONG dy = heightOf(newWindow) - heightOf(oldWindow);
  RECT r = anchor.rcControl;
  switch (anchor.nHorzMode) {
    case 1: r.right += dx; break;
    case 2:
      r.left += dx;
      r.right += dx;
      break;
    case 3: keepProportion(r.left, r.right, widthOf(newWindow), anchor.dRatioX); break;
    case 4: r.right = static_cast<LONG>(widthOf(newWindow) * anchor.dRatioRight); break;
    case 5:
      r.left = proportional(widthOf(newWindow), anchor.dRatioX);
      r.right += dx;
      break;
    default: break;
  }
  switch (anchor.nVertMode) {
    case 1: r.bottom += dy; break;
    case 2:
      r.top += dy;
      r.bottom += dy;
      break;
    case 3: keepProportion(r.top, r.bottom, heightOf(newWindow), anchor.dRatioY); break;
    default: break;
  }
  return r;
}

CResizingDialog::CResizingDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CWnd* CResizingDialog::ControlOf(UINT id) const {
  return id == IDC_SIZE_GRIP ? const_cast<CStatic*>(&m_wndGrip) : GetDlgItem(static_cast<int>(id));
}

BOOL CResizingDialog::GetDialogRect(RECT* rect) const {
  CDialogPeer* peer = DialogPeer();
  return peer && peer->GetWindowRect(rect);
}

BOOL CResizingDialog::GetControlRect(UINT id, RECT* rect) const {
  auto* control = dynamic_cast<CControl*>(ControlOf(id));
  CControlPeer* peer = control ? control->ControlPeer() : nullptr;
  return peer && peer->GetControlRect(rect);
}

void CResizingDialog::MoveControlWindow(UINT id, const RECT& rect) {
  auto* control = dynamic_cast<CControl*>(ControlOf(id));
  if (CControlPeer* peer = control ? control->ControlPeer() : nullptr) peer->MoveControl(rect);
}

void CResizingDialog::AddControl(UINT id, int horzMode, int vertMode, BOOL excludeFromErase) {
  RECT control;
  if (!GetControlRect(id, &control)) return;
  m_Anchors.push_back(MakeResizeAnchor(id, horzMode, vertMode, excludeFromErase, control, m_rcWindow));
}

BOOL CResizingDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (GetDialogRect(&m_rcWindow)) m_sizeMin = SIZE{widthOf(m_rcWindow), heightOf(m_rcWindow)};
  if (CDialogPeer* peer = DialogPeer()) {
    // The controls keep their laid-out places from here on; the anchors move them.
    peer->MakeResizable();
    m_wndGrip.SetOwner(this, IDC_SIZE_GRIP);
    m_wndGrip.AttachPeer(peer->CreateSizeGrip(IDC_SIZE_GRIP, &m_wndGrip));
  }
  AddControl(IDC_SIZE_GRIP, 2, 2, TRUE);
  m_bInitialized = TRUE;
  return TRUE;
}

void CResizingDialog::OnWindowResized(const RECT& window) {
  for (ResizeAnchor& anchor : m_Anchors) {
    RECT moved = MovedAnchorRect(anchor, m_rcWindow, window);
    if (SameRect(moved, anchor.rcControl)) continue;
    MoveControlWindow(anchor.nID, moved);
    anchor.rcControl = moved;
  }
  m_rcWindow = window;
}

SIZE CResizingDialog::GetMinTrackSize() const { return m_bInitialized ? m_sizeMin : SIZE{}; }

void CResizingDialog::OnDestroy() {
  CDialog::OnDestroy();
  m_wndGrip.OnPeerDestroyed();
  m_wndGrip.SetOwner(nullptr, IDC_SIZE_GRIP);
  m_Anchors.clear();
  m_bInitialized = FALSE;
}
