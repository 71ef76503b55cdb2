/*
 * Stands the status windows up without a display by pointing the program's globals at the
 * fixture's members and taking them back at the end. The window hooks go through s_current, so one
 * StatusWindows may live at a time: a window's target questions reach the recorded target, its
 * dialogs the test's answer. Tests open a window through the application's own command and then
 * read the message boxes and dialogs the scripted service noted. The placed peers come into play
 * only when placements are asked for.
 */
#include "StatusWindowFixture.h"

IMPLEMENT_DYNCREATE(CShowingDoc, CDocument)
IMPLEMENT_DYNCREATE(CShowingView, CView)

namespace {

// The window owns its target: a stand-in that asks the test's recorded one.
struct TargetProxy : CStatusTarget {
  // Only a reference, so the recorded answers and counters outlive the window that owns this
  // proxy.
  RecordedTarget& t;
  explicit TargetProxy(RecordedTarget& target) : t(target) {}
  CPcAddress ProgramCounter() override { return t.ProgramCounter(); }
  CString SymbolAt(DWORD linear) override { return t.SymbolAt(linear); }
  DWORD ExecutionTime() override { return t.ExecutionTime(); }
  CCycleCount CycleCounter() override { return t.CycleCounter(); }
  void WriteCycleCounter(DWORD count) override { t.WriteCycleCounter(count); }
  void TracePointer(DWORD* pointer, BOOL* overflow) override { t.TracePointer(pointer, overflow); }
  void ClearTracePointer() override { t.ClearTracePointer(); }
  std::vector<DWORD> BreakCauses() override { return t.BreakCauses(); }
  void ReadBreakCauses() override { t.ReadBreakCauses(); }
  CCodeAddress BreakAddress() override { return t.BreakAddress(); }
  CoverageCounts CountCoverage(DWORD first, DWORD last) override { return t.CountCoverage(first, last); }
};

// A window's placement as the toolkit keeps it.
template <class Peer>
class PlacedPeer : public Peer {
 public:
  void SetWindowText(const CString&) override {}
  void ShowWindow(int) override {}
  void EnableWindow(BOOL) override {}
  BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const override {
    *wp = m_placement;
    return TRUE;
  }
  // What is set here is what the getter returns, which lets records and restores be compared
  // exactly.
  BOOL SetWindowPlacement(const WINDOWPLACEMENT& wp) override {
    m_placement = wp;
    return TRUE;
  }
  void DestroyWindow() override {}

 protected:
  // 44 is the structure's length, eleven fields of four bytes.
  WINDOWPLACEMENT m_placement{44, 0, SW_SHOWNORMAL, {-1, -1}, {-1, -1}, {0, 0, 0, 0}};
};

class PlacedFrame : public PlacedPeer<CFramePeer> {
 public:
  void SetMenu(CMenu*) override {}
  void SetAccelerators(const std::vector<AccelDef>&) override {}
  void ControlBarChanged(CControlBar*) override {}
  RECT GetArrangeArea() const override { return {0, 0, 1000, 800}; }
};

class PlacedChild : public PlacedPeer<CChildFramePeer> {
 public:
  void BringToTop() override {}
  void SetActiveLook(BOOL) override {}
  BOOL IsIconic() const override { return FALSE; }
  BOOL IsZoomed() const override { return FALSE; }
  // Only the normal rectangle changes; show state and the other positions stay.
  void MoveWindow(const RECT& rect) override { m_placement.rcNormalPosition = rect; }
};

}  // namespace

std::unique_ptr<CFramePeer> PlacedFrames::CreateFramePeer(CFrameWnd*) { return std::make_unique<PlacedFrame>(); }

std::unique_ptr<CChildFramePeer> PlacedFrames::CreateChildFramePeer(CMDIChildWnd*, CMDIFrameWnd*) {
  return std::make_unique<PlacedChild>();
}

StatusWindows::StatusWindows(bool withPlacements) {
  s_current = this;
  // Installed before LoadFrame, so that the main frame is already made by this backend.
  if (withPlacements) AfxSetWindowBackend(&placedFrames);
  AfxSetResourceSet(&resources);
  main.LoadFrame(104);
  f.app->m_pMainWnd = &main;
  f.app->m_nFrameResourceId = 104;
  g_pStatusTemplate = &plain;
  g_pStatusAshlingTemplate = &ashling;
  g_pStatusSimTemplate = &sim;
  g_pStatusPvW27IceTemplate = &w27;
  g_pSourceTemplate = &source;
  g_pDasmTemplate = &dasm;
  // The list is static and would otherwise still hold an earlier test's addresses.
  CShowingView::shown.clear();
  GetStatusWindowHooks().makeTarget = [](CNqBaseApp&) -> std::unique_ptr<CStatusTarget> {
    return std::make_unique<TargetProxy>(s_current->target);
  };
  // The answer is looked up at each dialog, so a test may replace it after construction.
  GetStatusWindowHooks().runModal = [](CDialog& dialog) { return s_current->answer(dialog); };
}

StatusWindows::~StatusWindows() {
  // Documents close and posted messages run first, while the templates, hooks and target they may
  // still use are in place.
  for (CMultiDocTemplate* t : {&plain, &ashling, &sim, &w27, &source, &dasm}) t->CloseAllDocuments(TRUE);
  AfxPumpPostedMessages();
  g_pStatusTemplate = g_pStatusAshlingTemplate = g_pStatusSimTemplate = g_pStatusPvW27IceTemplate = nullptr;
  g_pSourceTemplate = g_pDasmTemplate = nullptr;
  for (int32_t* n : {&g_nStatusWindows, &g_nStatusSerial, &g_nSourceWindows, &g_nDasmWindows, &g_nDasmSerial}) *n = 0;
  GetStatusWindowHooks() = StatusWindowHooks{};
  // The application is destroyed after the main frame, so it must not keep the pointer.
  f.app->m_pMainWnd = nullptr;
  AfxSetResourceSet(nullptr);
  AfxSetWindowBackend(nullptr);
  s_current = nullptr;
}

// The command toggles: with a window already open it closes that one, and the result is null.
CStatusFormView* StatusWindows::open(int iceType) {
  f.app->m_nIceType = iceType;
  f.app->OnViewStatus();
  return view();
}

CStatusFormView* StatusWindows::view() const { return FirstStatusView(); }

std::vector<std::string> StatusWindows::boxes() const {
  std::vector<std::string> texts;
  for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
  return texts;
}

std::vector<UINT> StatusWindows::dialogs() const {
  std::vector<UINT> ids;
  for (const std::string& e : f.ui.Events())
    if (e.rfind("dialog ", 0) == 0) ids.push_back(static_cast<UINT>(std::stoul(e.substr(7))));
  return ids;
}
