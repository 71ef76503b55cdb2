/*
 * Shows the visible interrupt sources as drawn buttons and turns clicks into interrupt requests in
 * the simulated memory. The application holds the settings; the view works on a copy, taken again
 * on updates, and writes it back after the setting dialog. A refresh first rebuilds the button
 * list and then lays it out, because the layout depends on the number of buttons. Laying out can
 * resize the frame, which can lead back through OnSize into the layout, so the last grid is kept
 * to tell when nothing has changed.
 */
#include "interrupt/InterruptView.h"

#include <algorithm>

#include "frame/ViewFrames.h"
#include "interrupt/InterruptRecord.h"
#include "interrupt/InterruptSettingDialog.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Font.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPopup.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/ProjectRecord.h"

IMPLEMENT_DYNCREATE(CInterruptDoc, CDocument)
IMPLEMENT_DYNCREATE(CInterruptDialogView, CView)

namespace {

constexpr int kFrameWidth = 400, kFrameHeight = 128;
// The frame is a little larger than the grid, as its border asks.
constexpr int kFrameSlack = 3;

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool busyOrRunning() {
  const CNqBaseApp& a = app();
  return a.m_bRunning || a.m_bStepping || a.m_bBusy;
}

}  // namespace

CInterruptDoc::CInterruptDoc() {
  m_strTitle = app().LoadResourceString(IDS_INTERRUPT_TITLE);
  // The count is that of the windows already open, so with one open the next title ends in 2.
  if (g_nInterruptWindows != 0) m_strTitle += CString(std::to_string(g_nInterruptWindows + 1));
}

CInterruptDialogView::CInterruptDialogView() { takeApplicationSettings(); }

CInterruptDialogView::~CInterruptDialogView() {
  if (g_nInterruptWindows > 0) --g_nInterruptWindows;
  if (g_nInterruptWindows == 0) g_nInterruptSerial = 0;
}

void CInterruptDialogView::takeApplicationSettings() {
  const CNqBaseApp& a = app();
  m_nCount = std::min<int>(a.m_nInterruptFactors, kSources);
  std::copy(a.m_InterruptSettings, a.m_InterruptSettings + kSources, m_Settings.begin());
}

void CInterruptDialogView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  // OnUpdate and OnSize return at once until this is set; it is set before MoveWindow so that a
  // resize coming from there is laid out.
  m_bInitialised = TRUE;
  CNqBaseApp& a = app();
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    if (auto* doc = dynamic_cast<CInterruptDoc*>(GetDocument())) frame->SetWindowText(doc->m_strTitle);
    if (!a.m_bSavedInterruptPlacement) frame->MoveWindow(RECT{0, 0, kFrameWidth, kFrameHeight});
  }
  RebuildButtonList();
  RECT client{};
  GetClientRect(&client);
  LayoutButtons(CSize{client.right - client.left, client.bottom - client.top});
}

void CInterruptDialogView::OnUpdate(CView*, LPARAM, CObject*) {
  if (!m_bInitialised) return;
  takeApplicationSettings();
  RebuildButtonList();
  LayoutButtons(m_Client);
  Invalidate();
  UpdateWindow();
}

// Each source whose button shows, in source order, in its colours.
void CInterruptDialogView::RebuildButtonList() {
  CNqBaseApp& a = app();
  std::vector<InterruptButton> buttons;
  for (int i = 0; i < m_nCount; ++i) {
    const INTERRUPTSETTING& s = m_Settings[i];
    if (!s.unused1) continue;
    InterruptButton button;
    button.source = i;
    button.text = a.m_InterruptTable[i].name;
    button.textColor = s.enabled ? a.GetColorInterruptAutoChar() : a.GetColorInterruptNormalChar();
    button.faceColor = s.enabled ? a.GetColorInterruptAutoBack() : a.GetColorInterruptNormalBack();
    // A rebuilt list keeps the cells of the grid as it stands.
    if (buttons.size() < m_Buttons.size()) button.cell = m_Buttons[buttons.size()].cell;
    buttons.push_back(button);
  }
  m_Buttons = std::move(buttons);
}

void CInterruptDialogView::LayoutButtons(CSize client) {
  m_Client = client;
  const InterruptLayout layout = LayOutInterruptButtons(static_cast<int>(m_Buttons.size()), client, kButtonSize, m_Grid);
  if (!layout.changed) return;
  // Grid and cells are in place before the frame moves, as the move can re-enter this method
  // through OnSize. From an empty grid, six buttons in 400 by 100 make 4 rows and 2 columns, 200
  // by 96; with the slack the client becomes 203 by 99, which holds the same grid, so the second
  // pass returns early.
  m_Grid = layout.grid;
  for (std::size_t i = 0; i < m_Buttons.size() && i < layout.cells.size(); ++i) m_Buttons[i].cell = layout.cells[i];
  snapFrame(layout.client);
  Invalidate();
}

// The frame takes the client size of the grid (the frame's border kept as it is).
void CInterruptDialogView::snapFrame(CSize client) {
  auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame());
  WINDOWPLACEMENT placement;
  if (!frame || !frame->GetWindowPlacement(&placement)) return;
  RECT now{};
  GetClientRect(&now);
  RECT& r = placement.rcNormalPosition;
  // The border is the frame's size less the client's: a frame 416 wide around a client of 400
  // gives 16, so a grid 200 wide asks for 200 + 16 + 3 = 219. For a maximised frame the normal
  // rectangle can be smaller than the client, hence the floor of 0 below.
  const LONG borderX = (r.right - r.left) - (now.right - now.left);
  const LONG borderY = (r.bottom - r.top) - (now.bottom - now.top);
  const LONG width = client.cx + std::max<LONG>(borderX, 0) + kFrameSlack;
  const LONG height = client.cy + std::max<LONG>(borderY, 0) + kFrameSlack;
  // With no button visible each layout reports a change, so it is this test that ends the round of
  // moving and resizing.
  if (r.right - r.left == width && r.bottom - r.top == height) return;
  frame->MoveWindow(RECT{r.left, r.top, r.left + width, r.top + height});
  m_Client = client;
}

void CInterruptDialogView::OnSize(UINT, int cx, int cy) {
  if (!m_bInitialised) return;
  RebuildButtonList();
  LayoutButtons(CSize{cx, cy});
}

// Each button a filled cell with a dark edge and its name.
void CInterruptDialogView::OnDraw(CDC* dc) {
  CPen edge(PS_SOLID, 1, 0x808080);
  CPen* previous = dc->SelectObject(&edge);
  for (const InterruptButton& b : m_Buttons) {
    const RECT& c = b.cell;
    dc->FillSolidRect(RECT{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1}, b.faceColor);
    dc->MoveTo(c.left, c.bottom - 1);
    dc->LineTo(c.right - 1, c.bottom - 1);
    dc->LineTo(c.right - 1, c.top);
    dc->SetTextColor(b.textColor);
    dc->SetBkMode(TRANSPARENT);
    const CSize text = dc->GetTextExtent(b.text);
    dc->TextOut(c.left + std::max<int>((c.right - c.left - text.cx) / 2, 2), c.top + std::max<int>((c.bottom - c.top - text.cy) / 2, 1),
                b.text);
  }
  // The previous pen goes back before edge is destroyed, since a GDI object must not be deleted
  // while a device context holds it.
  dc->SelectObject(previous);
}

void CInterruptDialogView::OnLButtonUp(UINT, CPoint point) {
  for (const InterruptButton& b : m_Buttons)
    if (point.x >= b.cell.left && point.x < b.cell.right && point.y >= b.cell.top && point.y < b.cell.bottom) {
      OnInterruptButton(b.source);
      break;
    }
  Invalidate();
  UpdateWindow();
}

void CInterruptDialogView::OnInterruptButton(int source) {
  if (source < 0 || source >= m_nCount) return;
  CNqBaseApp& a = app();
  const INTERRUPTTABLE& entry = a.m_InterruptTable[source];
  if (a.m_pfnSim.WriteBitDataMemory) a.m_pfnSim.WriteBitDataMemory(entry.requestAddress, entry.requestBit, 1);
  UpdateDocumentsOf({g_pDataTemplate, g_pWatchTemplate, g_pSfrTemplate});
}

int CInterruptDialogView::SourceAt(POINT client) const {
  const int index = InterruptGridIndexAt(client, kButtonSize, m_Grid.rows);
  // The index counts visible buttons, so the list translates it into a source. With 4 rows and 10
  // buttons the point (250, 80) gives 2 * 4 + 3 = 11, past the end, and the result is source 0.
  return index >= 0 && index < static_cast<int>(m_Buttons.size()) ? m_Buttons[static_cast<std::size_t>(index)].source : 0;
}

void CInterruptDialogView::OnContextMenu(CWnd*, CPoint point) {
  POINT client{point.x, point.y};
  // A menu opened from the keyboard comes with (-1, -1), which is no screen point. Left as it is,
  // it still divides to index 0, the first visible button.
  if (point.x != -1 || point.y != -1) ScreenToClient(&client);
  m_LastMenuPoint = client;
  CMenu menu;
  if (!LoadPopupMenu(kPopupMenu, 0, &menu)) return;
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, so the
  // command has to be passed on here.
  const UINT chosen = TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y);
  if (chosen) OnCmdMsg(chosen, CN_COMMAND, nullptr);
}

BOOL CInterruptDialogView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nID != ID_INTERRUPT_SETTING) return CView::OnCmdMsg(nID, nCode, pCmdUI);
  if (nCode == CN_UPDATE_COMMAND_UI) {
    if (pCmdUI) pCmdUI->Enable(!busyOrRunning());
  } else if (nCode == CN_COMMAND && !busyOrRunning()) {
    OnInterruptSetting();
  }
  return TRUE;
}

// The dialog again after each Apply, from the source that was current when it ended.
void CInterruptDialogView::OnInterruptSetting() {
  CNqBaseApp& a = app();
  int current = SourceAt(m_LastMenuPoint);
  for (;;) {
    CInterruptSettingDialog dialog;
    for (int i = 0; i < m_nCount; ++i) dialog.m_Names.push_back(a.m_InterruptTable[i].name);
    dialog.SetSources(m_nCount, m_Settings.data());
    dialog.m_nSource = current;
    if (RunSettingDialog(dialog) != IDOK) return;
    std::copy(dialog.m_Settings.begin(), dialog.m_Settings.begin() + m_nCount, m_Settings.begin());
    std::copy(dialog.m_Settings.begin(), dialog.m_Settings.begin() + m_nCount, a.m_InterruptSettings);
    if (a.m_pfnSim.SetInterruptSetting) a.m_pfnSim.SetInterruptSetting(a.m_InterruptSettings);
    // An empty grid has 0 rows and a layout of visible buttons at least 1, so the buttons are
    // placed anew even in an unchanged client area; a newly shown button could otherwise be left
    // with an empty cell.
    m_Grid = {};
    RebuildButtonList();
    LayoutButtons(m_Client);
    Invalidate();
    UpdateWindow();
    if (!dialog.m_bApply) return;
    current = dialog.m_nSource;
  }
}

int CInterruptDialogView::RunSettingDialog(CInterruptSettingDialog& dialog) {
  return static_cast<int>(dialog.DoModal());
}

int CInterruptDialogView::WriteProjectRecord(std::ostream& out) {
  WINDOWPLACEMENT placement;
  CFrameWnd* frame = GetParentFrame();
  if (!frame || !frame->GetWindowPlacement(&placement)) return 1;
  ::WriteProjectRecord(out, kInterruptRecordType, InterruptRecordPayload(placement, m_Settings.data(), m_nCount));
  return 1;
}

void CInterruptDialogView::RestorePlacement(WINDOWPLACEMENT placement) {
  takeApplicationSettings();
  // Settings and grid are reset before the placement is applied, as the resize it causes can run
  // the layout at once.
  m_Grid = {};
  if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowPlacement(&placement);
}

void CInterruptDialogView::OnDestroy() {
  WINDOWPLACEMENT placement;
  // The placement is read while the frame can still give it, before the base class carries on with
  // the destruction.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetWindowPlacement(&placement))
    app().SetInterruptPlacement(placement);
  CView::OnDestroy();
}
