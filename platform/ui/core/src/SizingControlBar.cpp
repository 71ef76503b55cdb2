#include "platform/ui/SizingControlBar.h"

#include <algorithm>

#include "platform/Text.h"
#include "platform/ui/CWinApp.h"

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)
IMPLEMENT_DYNAMIC(CSizingMDIFrameWnd, CMDIFrameWnd)

namespace {

constexpr DWORD kSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP, CBRS_ALIGN_RIGHT, CBRS_ALIGN_BOTTOM};

DWORD firstSide(DWORD style) {
  for (DWORD side : kSides)
    if (style & side) return side;
  return CBRS_ALIGN_LEFT;
}

}  // namespace

BOOL CSizingControlBar::Create(LPCTSTR title, CFrameWnd* parent, CSize defaultSize, DWORD style, UINT id) {
  m_strTitle = title ? title : "";
  m_szHorz = m_szVert = m_szFloat = defaultSize;
  m_dwDockSide = firstSide(style);
  if (auto* frame = dynamic_cast<CSizingMDIFrameWnd*>(parent)) frame->m_sizingBars.push_back(this);
  return Attach(parent, style, id);
}

void CSizingControlBar::EnableDocking(DWORD dockStyle) {
  m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
  if (m_pFrame) m_pFrame->BarChanged(this);
}

CSize CSizingControlBar::CurrentSize() const {
  if (m_bFloating) return m_szFloat;
  return IsHorzDocked() ? m_szHorz : m_szVert;
}

void CSizingControlBar::OnUserDocked(DWORD side, CSize size) {
  m_bFloating = FALSE;
  m_dwDockSide = firstSide(side);
  OnUserResized(size);
}

void CSizingControlBar::OnUserFloated(CSize size) {
  m_bFloating = TRUE;
  OnUserResized(size);
}

void CSizingControlBar::OnUserResized(CSize size) {
  if (size.cx <= 0 || size.cy <= 0) return;
  (m_bFloating ? m_szFloat : IsHorzDocked() ? m_szHorz : m_szVert) = size;
}

void CSizingControlBar::OnUserClosed() { m_bVisible = FALSE; }

void CSizingMDIFrameWnd::DockControlBar(CSizingControlBar* bar, DWORD side) {
  bar->m_bFloating = FALSE;
  if (side) bar->m_dwDockSide = firstSide(side);
  BarChanged(bar);
}

void CSizingMDIFrameWnd::FloatControlBar(CSizingControlBar* bar) {
  bar->m_bFloating = TRUE;
  BarChanged(bar);
}

namespace {

CString barSection(LPCTSTR profileName, std::size_t index) {
  return CString(platform::format("%s-Bar%d", profileName, static_cast<int>(index)).c_str());
}
CString summarySection(LPCTSTR profileName) { return CString(platform::format("%s-Summary", profileName).c_str()); }

}  // namespace

BOOL CSizingMDIFrameWnd::LoadBarState(LPCTSTR profileName) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  const int count = static_cast<int>(app->GetProfileInt(summarySection(profileName), "Bars", 0));
  if (count <= 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    const CString section = barSection(profileName, static_cast<std::size_t>(i));
    const UINT id = app->GetProfileInt(section, "BarID", 0);
    auto bar = std::find_if(m_sizingBars.begin(), m_sizingBars.end(),
                            [id](CSizingControlBar* b) { return b->GetBarId() == id; });
    if (bar == m_sizingBars.end()) continue;
    (*bar)->m_bVisible = app->GetProfileInt(section, "Visible", 1) != 0;
    (*bar)->m_bFloating = app->GetProfileInt(section, "Floating", 0) != 0;
    (*bar)->m_dwDockSide = firstSide(app->GetProfileInt(section, "DockSide", (*bar)->m_dwDockSide));
  }
  return TRUE;
}

void CSizingMDIFrameWnd::SaveBarState(LPCTSTR profileName) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  if (CFramePeer* peer = GetFramePeer()) peer->ReadBarStates();
  for (std::size_t i = 0; i < m_sizingBars.size(); ++i) {
    const CSizingControlBar* bar = m_sizingBars[i];
    const CString section = barSection(profileName, i);
    app->WriteProfileInt(section, "BarID", static_cast<int>(bar->GetBarId()));
    app->WriteProfileInt(section, "Visible", bar->IsVisible() ? 1 : 0);
    app->WriteProfileInt(section, "Floating", bar->IsFloating() ? 1 : 0);
    app->WriteProfileInt(section, "DockSide", static_cast<int>(bar->GetDockSide()));
  }
  app->WriteProfileInt(summarySection(profileName), "Bars", static_cast<int>(m_sizingBars.size()));
}

void CSizingMDIFrameWnd::SetDockState() {
  for (CSizingControlBar* bar : m_sizingBars) BarChanged(bar);
}
