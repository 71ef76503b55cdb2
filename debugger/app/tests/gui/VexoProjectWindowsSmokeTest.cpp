// The open windows in the project file, under the test display on the simulator with
// call.c built at /SD: each window kind, put in a fixed state, writes its record's bytes;
// after Save project and Open project the same windows come back in the same stacking
// order and places, the active one on top, the watch rows evaluated again, and they write
// the same bytes again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "SimulatorOnScreen.h"
#include "frame/ViewManagement.h"
#include "project/ProjectFormat.h"
#include "project/ProjectHeader.h"
#include "watch/WatchMainView.h"
#include "watch/WatchTreeListView.h"
#include "watch/WatchWindowAccess.h"

namespace {

constexpr UINT kSaveProjectAs = 32771, kOpenProject = 32770;

// Little-endian payloads built field by field.
struct Bytes {
  std::vector<BYTE> b;
  Bytes& l(LONG v) {
    for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<BYTE>(static_cast<DWORD>(v) >> shift));
    return *this;
  }
  Bytes& u8(BYTE v) {
    b.push_back(v);
    return *this;
  }
  // The placement block: length, flags, show command, the two points, then the normal
  // rectangle as left, right, top, bottom.
  Bytes& block(const WINDOWPLACEMENT& p) {
    for (LONG v : {LONG(p.length), LONG(p.flags), LONG(p.showCmd), p.ptMaxPosition.x, p.ptMaxPosition.y,
                   p.ptMinPosition.x, p.ptMinPosition.y, p.rcNormalPosition.left, p.rcNormalPosition.right,
                   p.rcNormalPosition.top, p.rcNormalPosition.bottom})
      l(v);
    return *this;
  }
};

WINDOWPLACEMENT At(LONG x, LONG y, LONG cx = 360, LONG cy = 240) {
  WINDOWPLACEMENT p;
  p.length = 44;
  p.showCmd = SW_SHOWNORMAL;
  p.rcNormalPosition = RECT{x, y, x + cx, y + cy};
  return p;
}

template <class State>
void Restore(CMultiDocTemplate* kind, const State& state) {
  auto* view = dynamic_cast<CPlacedView<State>*>(SimulatorOnScreen::FirstViewOf(kind));
  ASSERT_NE(view, nullptr);
  view->RestorePlacement(state);
}

// The records of the file that windows wrote, in file order.
std::vector<project::Record> WindowRecords(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<project::Record> all, windows;
  EXPECT_FALSE(project::SplitRecords(bytes, all));
  for (const project::Record& r : all)
    if ((r.type >= 12 && r.type <= 23) || r.type == 29 || r.type == 30 || r.type == 32 || r.type == 35)
      windows.push_back(r);
  return windows;
}

// The views of the shown windows, bottom first.
std::vector<std::string> Stacking(CMainFrame& frame) {
  std::vector<std::string> names;
  const std::vector<CMDIChildWnd*>& children = frame.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->IsWindowVisible() && (*it)->GetActiveView())
      names.push_back((*it)->GetActiveView()->GetRuntimeClass()->m_lpszClassName);
  return names;
}

std::vector<std::string> Values(CWatchMainView& view) {
  std::vector<std::string> values;
  if (CWatchTreeListView* tab = view.ActiveTreeView())
    for (const auto& row : tab->Tree().Rows().Roots()) values.push_back(row->texts[WATCH_COL_VALUE].str());
  return values;
}

}  // namespace

TEST(VexoProjectWindowsSmoke, WindowsComeBackInTheirOrderPlacesAndStates) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::string project = (s.folder.folder / "windows.pnq").string();
  s.folder.names.push_back("windows.pnq");
  std::filesystem::copy_file(std::string(J5_SOURCE_DIR) + "/examples/c/call.c", s.folder.folder / "call.c",
                             std::filesystem::copy_options::overwrite_existing);
  s.folder.names.push_back("call.c");
  // The source window at the bottom; the others open above it, each in a fixed state.
  if (g_nSourceWindows == 0) s.app->OnViewSource();
  ASSERT_EQ(g_nSourceWindows, 1);
  s.app->OnViewCode();
  Restore(g_pCodeTemplate, CNqBaseApp::codeWinPlacement{At(300, 10), 2, 32, 0x1004});
  s.app->OnViewDisassembly();
  Restore(g_pDasmTemplate, CNqBaseApp::dasmWinPlacement{At(20, 260), 0, 1, 0, -1, 1, 1, 0, 0, 2, 1});
  s.app->OnViewData();
  Restore(g_pDataTemplate, CNqBaseApp::dataWinPlacement{At(400, 300), 1, 16, 0x0802, 1});
  s.app->OnViewSfr();
  Restore(g_pSfrTemplate, CNqBaseApp::sfrWinPlacement{At(60, 400, 300, 200), 0, 1, 0, -1});
  s.app->OnViewStack();
  Restore(g_pStackTemplate, CNqBaseApp::stackWinPlacement{At(640, 40, 300, 200), 0, 0, 0, 1});
  s.app->OnViewRegister();
  Restore(g_pRegisterTemplate, At(700, 300));
  s.app->OnViewLog();
  Restore(g_pLogTemplate, At(500, 560, 500, 180));
  // The watch window with an item in each of two tabs.
  s.app->OnViewWatch();
  CWatchMainView* watch = FindWatchMainView();
  ASSERT_NE(watch, nullptr);
  const CWatchItemNode item("result", nullptr, 1, 1, 2, 0, 0, EXP_MODE_C);
  watch->AddWatchItemCopy(item);
  ASSERT_TRUE(watch->SelectWatchTab(1));
  watch->AddWatchItemCopy(CWatchItemNode("result + 1", nullptr, 1, 1, 2, 1, 0, EXP_MODE_C));
  ASSERT_TRUE(watch->SelectWatchTab(0));
  Restore(g_pWatchTemplate, At(120, 120, 420, 220));
  // The data window is made active: it is on top.
  CView* data = SimulatorOnScreen::FirstViewOf(g_pDataTemplate);
  dynamic_cast<CMDIChildWnd*>(data->GetParentFrame())->MDIActivate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::vector<std::string> stacking = Stacking(s.frame());
  ASSERT_EQ(stacking.back(), "CDataView");

  // A break condition and the trace mode's start address, as their dialogs leave them.
  s.app->m_pExecCmd->SetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS, 1).SendBreakConditions();
  CExecutionCommand::GetTraceModeAddressList()->AddTail(CTmpBrkPointNode(CCodeAddress(0x0200), 3, 1, 1));

  s.f.ui.QueueFileAnswer(project);
  ChooseNativeMenuItem(s.frame(), kSaveProjectAs);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::vector<project::Record> first = WindowRecords(project);
  std::vector<std::string> written;
  std::map<int, std::string> names = {{12, "CSourceView"}, {13, "CDasmView"},    {14, "CCodeView"},
                                      {15, "CDataView"},   {17, "CRegDialogView"}, {19, "CSfrView"},
                                      {21, "CWatchMainView"}, {22, "CLogView"},  {23, "CStackView"}};
  for (const project::Record& r : first) written.push_back(names[r.type]);
  EXPECT_EQ(written, stacking) << "one record per window, the bottom one first";

  // The fixed states' bytes, field by field (the register window keeps the size it has).
  std::map<int, std::vector<BYTE>> golden = {
      {14, Bytes().block(At(300, 10)).l(2).l(32).l(0x1004).b},
      {13, Bytes().block(At(20, 260)).l(0).l(1).l(0).l(-1).u8(1).u8(1).u8(0).u8(0).u8(2).u8(1).b},
      {15, Bytes().block(At(400, 300)).l(1).l(16).l(0x0802).u8(1).b},
      {19, Bytes().block(At(60, 400, 300, 200)).l(0).l(1).l(0).l(-1).b},
      {23, Bytes().block(At(640, 40, 300, 200)).l(0).l(0).l(0).l(1).b},
      {22, Bytes().block(At(500, 560, 500, 180)).b},
  };
  for (const project::Record& r : first)
    if (golden.count(r.type)) EXPECT_EQ(r.body, golden[r.type]) << "record " << int{r.type};

  // Every window closed and the conditions cleared, then Open project: all come back.
  s.frame().RunCommand(32817);  // Window > Close all
  s.app->m_pExecCmd->SetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS, 0).SendBreakConditions();
  CExecutionCommand::GetTraceModeAddressList()->RemoveAll();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  s.f.ui.QueueAnswer(IDNO);  // "Save current settings to project file?"
  s.f.ui.QueueFileAnswer(project);
  ChooseNativeMenuItem(s.frame(), kOpenProject);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(Stacking(s.frame()), stacking);
  EXPECT_EQ(s.app->m_pExecCmd->GetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS), 1) << "read back from the simulator";
  ASSERT_EQ(CExecutionCommand::GetTraceModeAddressList()->GetCount(), 1);
  EXPECT_EQ(CExecutionCommand::GetTraceModeAddressList()->GetHead().m_dwPassCount, 3u);
  EXPECT_EQ(g_nSourceWindows, 1);
  EXPECT_EQ(g_nWatchWindows, 1);
  watch = FindWatchMainView();
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(g_nActiveWatchTab, 0);
  EXPECT_EQ(Values(*watch).size(), 1u);
  ASSERT_TRUE(watch->SelectWatchTab(1));
  EXPECT_EQ(Values(*watch).size(), 1u);
  ASSERT_TRUE(watch->SelectWatchTab(0));
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoProjectWindowsSmoke").empty());

  ChooseNativeMenuItem(s.frame(), 32772);  // File > Save project
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const std::vector<project::Record> again = WindowRecords(project);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].type, first[i].type) << i;
    EXPECT_EQ(again[i].body, first[i].body) << "record " << int{first[i].type};
  }
}

// The register window keeps its size; its group mask goes to the variant the target has,
// and a mask of 0 shows every group.
TEST(VexoProjectWindowsSmoke, TheRegisterRecordMovesTheWindowAndChoosesTheForm) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::string path = (s.folder.folder / "register.pnq").string();
  s.folder.names.push_back("register.pnq");
  s.app->OnViewRegister();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  struct Case {
    WORD version;
    BYTE mask, maskAfter;
    int32_t form;
  } cases[] = {{0x0250, 5, 5, 294}, {0x0250, 0, 7, 298}, {0x0250, 2, 2, 295}, {0x0200, 5, 2, 295}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << int{c.mask} << " version " << c.version);
    Bytes body;
    body.block(At(123, 45, 800, 600));
    if (c.version >= 0x0210) body.u8(c.mask);
    std::vector<BYTE> file;
    const project::ProjectHeader h{4, static_cast<BYTE>(s.app->m_nTargetClass), "VEXO",
                                   s.app->m_strTargetMcuName.str(), c.version};
    project::AppendRecord(file, 1, project::EncodeHeader(h));
    project::AppendRecord(file, 17, body.b);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ASSERT_EQ(s.app->ReadProjectFile(path.c_str(), 0), 1);
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    EXPECT_EQ(g_RegDialogForm.groupMask, c.maskAfter);
    EXPECT_EQ(g_RegDialogForm.formId, c.form);
    CView* view = SimulatorOnScreen::FirstViewOf(g_pRegisterTemplate);
    ASSERT_NE(view, nullptr);
    WINDOWPLACEMENT now;
    view->GetParentFrame()->GetWindowPlacement(&now);
    EXPECT_EQ(now.rcNormalPosition.left, 123);
    EXPECT_EQ(now.rcNormalPosition.top, 45);
    // The window has the size of its form, never the saved one.
    EXPECT_NE(now.rcNormalPosition.right - now.rcNormalPosition.left, 800);
    EXPECT_NE(now.rcNormalPosition.bottom - now.rcNormalPosition.top, 600);
  }
}

// The status window of the target's kind and the interrupt window come back.
TEST(VexoProjectWindowsSmoke, StatusAndInterruptWindowsComeBack) {
  struct Case {
    const char* view;
    CMultiDocTemplate** kind;
    void (CNqBaseApp::*open)();
    int32_t* count;
    int type;
  } cases[] = {
      {"CStatusDialogViewSim", &g_pStatusSimTemplate, &CNqBaseApp::OnViewStatus, &g_nStatusWindows, 30},
      {"CInterruptDialogView", &g_pInterruptTemplate, &CNqBaseApp::OnViewInterrupt, &g_nInterruptWindows, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    SimulatorOnScreen s;
    ASSERT_TRUE(s.ready);
    const std::string path = (s.folder.folder / "single.pnq").string();
    s.folder.names.push_back("single.pnq");
    s.frame().RunCommand(32817);
    (s.app->*c.open)();
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    CView* view = SimulatorOnScreen::FirstViewOf(*c.kind);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetRuntimeClass()->m_lpszClassName, c.view);
    ASSERT_NE(dynamic_cast<CProjectRecordView*>(view), nullptr);
    Restore(*c.kind, At(200, 150));
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    ASSERT_EQ(s.app->WriteProjectFile(path.c_str()), 1);
    const std::vector<project::Record> first = WindowRecords(path);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, c.type);
    ASSERT_EQ(s.app->ReadProjectFile(path.c_str(), 0), 1);
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    EXPECT_EQ(*c.count, 1);
    ASSERT_EQ(s.app->WriteProjectFile(path.c_str()), 1);
    const std::vector<project::Record> again = WindowRecords(path);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].body, first[0].body);
  }
}

// Older files: a code window's display word before 0x0210 kept the row width in bit 3; a
// disassembly record before 0x0102 has neither trace byte.
TEST(VexoProjectWindowsSmoke, OlderWindowRecordsAreReadByTheirVersion) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::string path = (s.folder.folder / "old.pnq").string();
  s.folder.names.push_back("old.pnq");
  std::vector<BYTE> file;
  const project::ProjectHeader h{4, static_cast<BYTE>(s.app->m_nTargetClass), "VEXO", s.app->m_strTargetMcuName.str(),
                                 0x0101};
  project::AppendRecord(file, 1, project::EncodeHeader(h));
  project::AppendRecord(file, 14, Bytes().block(At(10, 10)).l(0).l(0).l(0x0C).b);
  project::AppendRecord(file, 13, Bytes().block(At(30, 30)).l(0).l(0).l(0).l(-1).u8(1).u8(1).u8(1).u8(0).b);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  ASSERT_EQ(s.app->ReadProjectFile(path.c_str(), 0), 1);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(s.app->WriteProjectFile(path.c_str()), 1);
  const std::vector<project::Record> records = WindowRecords(path);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].body, Bytes().block(At(10, 10)).l(0).l(0).l(0x0804).b) << "8 bytes a row, hexadecimal and ASCII";
  EXPECT_EQ(records[1].body, Bytes().block(At(30, 30)).l(0).l(0).l(0).l(-1).u8(1).u8(1).u8(1).u8(0).u8(0).u8(0).b);
}
