// The status window's document and views: the value boxes, the refreshes, the timer,
// the frame's size and placement, and the project record.
#include "platform/ui/PagedScroll.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"
#include "status/StatusTargetOfApp.h"
#include "status/StatusViews.h"

IMPLEMENT_DYNCREATE(CStatusDoc, CDocument)
IMPLEMENT_DYNAMIC(CStatusFormView, CFormView)
IMPLEMENT_DYNCREATE(CStatusDialogView, CStatusFormView)
IMPLEMENT_DYNCREATE(CStatusDialogViewAshling, CStatusFormView)
IMPLEMENT_DYNCREATE(CStatusDialogViewPvW27ICE, CStatusFormView)
IMPLEMENT_DYNCREATE(CStatusDialogViewSim, CStatusFormView)

namespace {

constexpr UINT kTimerMs = 100;
// The frame's size for the form: its width, and the height of its caption and border
// and of each line; the W27 emulator's form has a row of its own for "Calc.".
constexpr LONG kFrameWidth = 360, kFrameFrame = 40, kLineHeight = 30, kButtonRow = 38;
// "Calc." on a light face.
constexpr COLORREF kBlack = 0x000000, kBlue = 0xFF0000, kRed = 0x0000FF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

INT_PTR runModally(CDialog& dialog) { return dialog.DoModal(); }
std::unique_ptr<CStatusTarget> targetOfApp(CNqBaseApp& a) { return std::make_unique<CStatusTargetOfApp>(a); }

}  // namespace

StatusWindowHooks& GetStatusWindowHooks() {
  static StatusWindowHooks hooks{&runModally, &targetOfApp};
  return hooks;
}

CStatusDoc::CStatusDoc() {
  m_strTitle = app().LoadResourceString(IDS_STATUS_TITLE);
  if (g_nStatusSerial != 0) m_strTitle += CString(std::to_string(g_nStatusSerial + 1));
}

// --- The view.

CStatusFormView::CStatusFormView(StatusKind kind)
    : CFormView(StatusFormOf(kind).formId),
      m_kind(kind),
      m_nDebugMode(app().m_nDebugMode),
      m_pTarget(GetStatusWindowHooks().makeTarget(app())) {
  for (StatusLine line : form().lines) m_boxes[line];
}

CStatusFormView::~CStatusFormView() {
  if (g_nStatusWindows > 0) --g_nStatusWindows;
  if (g_nStatusSerial > 0) --g_nStatusSerial;
}

bool CStatusFormView::shows(StatusLine line) const { return m_boxes.count(line) != 0; }

CListBoxColor* CStatusFormView::Box(StatusLine line) {
  auto it = m_boxes.find(line);
  return it == m_boxes.end() ? nullptr : &it->second;
}

CString CStatusFormView::LineText(StatusLine line) const {
  auto it = m_boxes.find(line);
  CString text;
  if (it != m_boxes.end() && it->second.GetCount() > 0) it->second.GetText(0, text);
  return text;
}

bool CStatusFormView::idle() const {
  const CNqBaseApp& a = app();
  return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy;
}

StatusContext CStatusFormView::context() const {
  const CNqBaseApp& a = app();
  StatusContext c;
  c.iceType = a.m_nIceType;
  c.debugMode = m_nDebugMode;
  c.moving = a.m_bRunning || a.m_bStepping;
  c.hasTrace = a.m_bHasTrace != 0;
  c.simFrequency = a.m_dwSimFrequency;
  c.coverageStart = a.m_nCoverageStart;
  c.coverageEnd = a.m_nCoverageEnd;
  c.calculated = calculatedCoverage();
  return c;
}

void CStatusFormView::rebuild(StatusLine line) {
  CListBoxColor* box = Box(line);
  if (!box) return;
  if (const std::optional<CString> text = StatusLineText(m_kind, line, context(), target())) box->SetValueText(*text);
}

void CStatusFormView::rebuild(const std::vector<StatusLine>& lines) {
  for (StatusLine line : lines) rebuild(line);
}

void CStatusFormView::rebuildShown(bool readCauses) {
  rebuild({StatusLine::Pc, timeLine(), StatusLine::TraceCounter});
  if (readCauses) target().ReadBreakCauses();
  rebuild(StatusLine::BreakStatus);
  rebuild(form().further);
}

void CStatusFormView::UpdatePc() { rebuild(StatusLine::Pc); }

void CStatusFormView::UpdateTraceCounter() { rebuild(StatusLine::TraceCounter); }

void CStatusFormView::UpdateAll() { rebuild(form().updateAll); }

void CStatusFormView::UpdateCoverage() { rebuild(StatusLine::Coverage); }

void CStatusFormView::OnUpdate(CView*, LPARAM, CObject*) { rebuildShown(true); }

// The time line only, whatever the debug mode: the shell's Execute arms the timer in
// every mode.
void CStatusFormView::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return;
  StatusContext c = context();
  c.debugMode = 0;
  if (const std::optional<CString> text = StatusLineText(m_kind, timeLine(), c, target()))
    Box(timeLine())->SetValueText(*text);
}

void CStatusFormView::DoDataExchange(CDataExchange* pDX) {
  for (auto& [line, box] : m_boxes) DDX_Control(pDX, static_cast<int>(StatusListBoxId(line)), box);
}

int CStatusFormView::OnCreate() {
  if (CFormView::OnCreate() == -1) return -1;
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    // Neither sized nor maximised: the frame fits the form.
    frame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
    frame->MoveWindow(RECT{0, 0, 300, 100});
  }
  return 0;
}

void CStatusFormView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  CNqBaseApp& a = app();
  if (auto* frame = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) {
    const LONG rows = static_cast<LONG>(form().lines.size());
    const LONG button = m_kind == StatusKind::PvW27Ice ? kButtonRow : 0;
    frame->MoveWindow(RECT{0, 0, kFrameWidth, kFrameFrame + rows * kLineHeight + button});
    if (auto* doc = dynamic_cast<CStatusDoc*>(GetDocument())) frame->SetWindowText(doc->m_strTitle);
  }
  for (auto& [line, box] : m_boxes) box.SetFont(a.GetFontStatus());
  if (m_nDebugMode != 0)
    for (StatusLine line : {timeLine(), StatusLine::TraceCounter})
      if (CListBoxColor* box = Box(line)) box->EnableWindow(FALSE);
  rebuildShown(m_kind == StatusKind::Sim);
  if (a.m_bRunning && m_nDebugMode == 0) SetTimer(kTimerId, kTimerMs);
}

void CStatusFormView::OnDestroy() {
  WINDOWPLACEMENT placement;
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetWindowPlacement(&placement))
    app().SetStatusPlacement(placement);
  CFormView::OnDestroy();
}

void CStatusFormView::RestorePlacement(WINDOWPLACEMENT placement) {
  ApplyPlacementKeepingSize(GetParentFrame(), placement);
  rebuildShown(false);
}

int CStatusFormView::WriteProjectRecord(std::ostream& out) {
  WriteFrameRecord(out, form().recordType, GetParentFrame());
  return 1;
}

// --- The W27 emulator's window.

void CStatusDialogViewPvW27ICE::DoDataExchange(CDataExchange* pDX) {
  CStatusFormView::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALC, m_btnCalc);
}

void CStatusDialogViewPvW27ICE::OnInitialUpdate() {
  CStatusFormView::OnInitialUpdate();
  // The coverage shown is out of date until "Calc." counts it.
  SetCoverageColor(2);
  m_btnCalc.SetFaceColor(GetUiService().GetSysColor(COLOR_3DLIGHT));
}

void CStatusDialogViewPvW27ICE::UpdateAll() {
  CStatusFormView::UpdateAll();
  RepaintNow(*this);
}

void CStatusDialogViewPvW27ICE::SetCoverageColor(BYTE state) {
  switch (state) {
    case 0: m_btnCalc.SetTextColor(kBlack); break;
    case 1: m_btnCalc.SetTextColor(kBlue); break;
    case 2: m_btnCalc.SetTextColor(kRed); break;
    default: break;
  }
}

void CStatusDialogViewPvW27ICE::CalculateCoverage() {
  const CNqBaseApp& a = app();
  m_btnCalc.EnableWindow(FALSE);
  const CoverageCounts counts = target().CountCoverage(a.m_nCoverageStart, a.m_nCoverageEnd);
  m_nCoverageExecuted = counts.executed;
  m_nCoverageBytes = counts.bytes;
  rebuild(StatusLine::Coverage);
  m_btnCalc.EnableWindow(TRUE);
  SetCoverageColor(1);
}

// --- The simulator's window.

void CStatusDialogViewSim::UpdateAllWithCoverage() { rebuildShown(true); }

void CStatusDialogViewSim::ResetCoverageCount() { app().m_nCoverageCount = 0; }

// --- The project record.

BOOL OpenStatusWindowFromRecord(CNqBaseApp& a, const std::vector<BYTE>& body) {
  WINDOWPLACEMENT placement;
  if (body.size() != 45 || !ReadPlacementBody(body, &placement)) return FALSE;
  if (g_nStatusWindows != 0) a.OnViewStatus();
  a.OnViewStatus();
  if (CStatusFormView* view = FirstStatusView()) view->RestorePlacement(placement);
  return TRUE;
}

CStatusFormView* FirstStatusView() {
  CStatusFormView* found = nullptr;
  ForStatusViews([&found](CView& view, CStatusRefreshView&) {
    if (!found) found = dynamic_cast<CStatusFormView*>(&view);
  });
  return found;
}
