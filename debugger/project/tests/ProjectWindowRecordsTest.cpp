// The writer's walk over the open windows, on a scripted stack of child frames, and the
// reader's refusals of window records that the application cannot hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFileFixture.h"
#include "platform/ui/Frame.h"
#include "project/ProjectWindowRecords.h"
#include "shell/ManagedView.h"

namespace scripted {

// Views that carry the run-time class names of the real ones: each writes one record of
// its own type whose payload is the view's mark, or refuses.
class CScriptedRecordView : public CView, public CProjectRecordView {
 public:
  void OnDraw(CDC*) override {}
  int WriteProjectRecord(std::ostream& out) override {
    if (result != 1) return result;
    const char bytes[] = {static_cast<char>(type), 2, 0, static_cast<char>(mark), static_cast<char>(-mark)};
    out.write(bytes, sizeof bytes);
    return 1;
  }
  BYTE type = 0, mark = 0;
  int result = 1;
};

#define SCRIPTED_VIEW(name)                 \
  class name : public CScriptedRecordView { \
    DECLARE_DYNAMIC(name)                   \
  };                                        \
  IMPLEMENT_DYNAMIC(name, CView)
SCRIPTED_VIEW(CCodeView)
SCRIPTED_VIEW(CDataView)
SCRIPTED_VIEW(CSfrView)
SCRIPTED_VIEW(CStackView)
SCRIPTED_VIEW(CMemoView)  // no window the project keeps

}  // namespace scripted

namespace {

struct WindowStack {
  CMDIFrameWnd main;
  std::vector<std::unique_ptr<CMDIChildWnd>> frames;
  std::vector<std::unique_ptr<scripted::CScriptedRecordView>> views;
  // A window opened on top of the others.
  template <class View>
  View& open(BYTE type, BYTE mark) {
    auto view = std::make_unique<View>();
    view->type = type;
    view->mark = mark;
    auto frame = std::make_unique<CMDIChildWnd>();
    frame->SetMDIFrame(&main);
    frame->SetActiveView(view.get());
    View& v = *view;
    views.push_back(std::move(view));
    frames.push_back(std::move(frame));
    return v;
  }
  ~WindowStack() { frames.clear(); }
};

std::vector<int> Marks(const std::vector<BYTE>& file) {
  std::vector<project::Record> records;
  EXPECT_FALSE(project::SplitRecords(file, records));
  std::vector<int> marks;
  for (const project::Record& r : records)
    if (r.type >= 12 && r.type <= 23) marks.push_back(r.body.at(0));
  return marks;
}

}  // namespace

TEST(ProjectWindowRecords, TheWalkWritesTheBottomWindowFirstAndPassesOverUnknownClasses) {
  WindowStack stack;
  stack.open<scripted::CCodeView>(14, 1);
  stack.open<scripted::CMemoView>(15, 9);
  stack.open<scripted::CSfrView>(19, 2);
  stack.open<scripted::CDataView>(15, 3);
  const project::WindowWalk walk = project::WriteWindowRecords(&stack.main);
  ASSERT_TRUE(walk.failure.empty()) << walk.failure;
  EXPECT_EQ(Marks(walk.bytes), (std::vector<int>{1, 2, 3})) << "the one on top last";
  EXPECT_FALSE(walk.watchWritten);
  // Activating a window brings it to the top: it is written last.
  stack.main.MDIActivate(stack.frames[0].get());
  EXPECT_EQ(Marks(project::WriteWindowRecords(&stack.main).bytes), (std::vector<int>{2, 3, 1}));
}

TEST(ProjectWindowRecords, TheClassNamesCompareExactly) {
  EXPECT_EQ(project::ProjectViewClassIndex("CCodeView"), 0);
  EXPECT_EQ(project::ProjectViewClassIndex("CRealTimeRamView"), 18);
  EXPECT_EQ(project::ProjectViewClassIndex("CTraceViewSim"), 15);
  EXPECT_EQ(project::ProjectViewClassIndex("ccodeview"), -1);
  EXPECT_EQ(project::ProjectViewClassIndex("CCodeView2"), -1);
}

// A writer that refuses fails the save with a message; the file saved before stays.
TEST(ProjectWindowRecords, AWriterThatRefusesFailsTheSaveAndKeepsTheOldFile) {
  ProjectFixture f;
  WindowStack stack;
  f.app->m_pMainWnd = &stack.main;
  stack.open<scripted::CCodeView>(14, 1);
  scripted::CStackView& refusing = stack.open<scripted::CStackView>(23, 2);
  ASSERT_EQ(f.app->WriteProjectFile(f.path("p.pnq").c_str()), 1);
  const std::vector<BYTE> saved = f.bytes("p.pnq");
  EXPECT_EQ(Marks(saved), (std::vector<int>{1, 2}));
  refusing.result = 0;
  EXPECT_EQ(f.app->WriteProjectFile(f.path("p.pnq").c_str()), -1);
  EXPECT_EQ(f.boxTexts(), std::vector<std::string>{"The project was not saved: the record of the window CStackView."});
  EXPECT_EQ(f.bytes("p.pnq"), saved);
  f.app->m_pMainWnd = nullptr;
}

TEST(ProjectWindowRecords, OldMemoryDisplayWordsTakeTheRowWidthFromBit3) {
  struct Case {
    DWORD old, now;
  } cases[] = {{0x0C, 0x0804}, {0x01, 0x1001}, {0x08, 0x0800}, {0x02, 0x1002}, {0x0F, 0x0807}};
  for (const Case& c : cases) EXPECT_EQ(project::ConvertOldDisplayMode(c.old), c.now) << c.old;
}

// The application holds 64 interrupt settings: a record naming more is refused before
// anything of the file is applied.
TEST(ProjectWindowRecords, AnInterruptRecordOfMoreThan64SettingsRefusesTheFile) {
  ProjectFixture f;
  f.app->m_strMacroDir = "before";
  project::PayloadWriter folders;
  folders.Byte(0);
  for (const char* dir : {"P", "", "", "", "", "M"}) folders.Text(dir, "dir");
  folders.Byte(0);
  std::vector<BYTE> interrupts(44, 0);
  interrupts.push_back(65);
  interrupts.resize(interrupts.size() + 65 * 33, 0);
  EXPECT_EQ(f.readProject(FileBuilder().header(0x0250).record(11, folders.Bytes()).record(32, interrupts).file), 0);
  ASSERT_EQ(f.boxTexts().size(), 1u);
  EXPECT_NE(f.boxTexts()[0].find("more than 64 interrupt settings"), std::string::npos) << f.boxTexts()[0];
  EXPECT_EQ(f.app->m_strMacroDir, "before");
}

// A window record cut short is refused whole, as any damaged record is.
TEST(ProjectWindowRecords, AWindowRecordCutShortRefusesTheFile) {
  for (BYTE type : {12, 13, 14, 17, 19, 20, 22, 23, 33}) {
    ProjectFixture f;
    EXPECT_EQ(f.readProject(FileBuilder().header(0x0250).record(type, std::vector<BYTE>(30, 0)).file), 0) << int{type};
    EXPECT_EQ(f.boxTexts().size(), 1u) << int{type};
  }
}
