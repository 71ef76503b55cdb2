// The editors' documents from the frame's commands: one window for one file whatever its
// spelling, the reload question after an activation, Save as into another kind, Close all,
// a save that fails, and the external editor.
#include <fcntl.h>
#include <sys/stat.h>

#include "OstraFixture.h"
#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/OstraIds.h"

namespace ids = ostra::ids;
using namespace ostra::editors;

namespace {

// Drives the frame's open, save and close commands on real files in a private folder and checks
// the documents, the files and the message boxes that result. Answers are queued before the
// command that asks, and are used up in order. Changes made by another program are imitated by
// rewriting a file and moving its time; the question then appears after an activation and a pump
// of the posted messages.
struct DocumentsTest : OstraFixture {
  // A constructor cannot hold ASSERT_TRUE, which returns from the function on failure, so a failed
  // start is reported with EXPECT_TRUE.
  DocumentsTest() {
    setToolFolders();
    EXPECT_TRUE(start());
  }
  // Gives null for no document and also for several, so using the result checks that there is
  // exactly one of the kind.
  COstraDocument* only(DocKind kind) {
    std::vector<COstraDocument*> docs = OpenDocuments(kind);
    return docs.size() == 1 ? docs.front() : nullptr;
  }
  void edit(COstraDocument* doc, const std::string& text) { doc->View()->ReplaceRange(0, 0, text); }
  // The file seen as changed by another program.
  void touchLater(const std::string& name) {
    // The access time becomes now and the modification time a fixed distant one. The change is
    // then visible even when both writes fall within one tick of the file system's clock.
    struct timespec times[2] = {{0, UTIME_NOW}, {2000000000, 0}};
    ::utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0);
  }
};

TEST_F(DocumentsTest, AFileByAnotherSpellingOrALinkActivatesItsOpenWindow) {
  touch("src/Main.c", "int x;\n");
  std::filesystem::create_symlink(dir.file("src"), dir.file("link"));
  ASSERT_TRUE(frame().OpenFile(dir.file("src/Main.c").c_str(), FALSE));
  // On a case-sensitive file system no file has this spelling, so the open succeeds only by
  // matching names without regard to case.
  ASSERT_TRUE(frame().OpenFile(dir.file("src/MAIN.C").c_str(), FALSE));
  ASSERT_TRUE(frame().OpenFile(dir.file("link/Main.c").c_str(), FALSE));
  EXPECT_EQ(OpenDocuments(DocKind::C).size(), 1u);
  EXPECT_EQ(only(DocKind::C)->GetTitle().str(), "Main.c");
  EXPECT_EQ(only(DocKind::C)->View()->GetText(), "int x;\n");
  // These two kinds are refused even though the files exist.
  for (const char* never : {"lib.LIB", "a.obj"}) {
    touch(never);
    EXPECT_FALSE(frame().OpenFile(dir.file(never).c_str(), FALSE)) << never;
  }
  touch("ro.txt", "read me\n");
  ::chmod(dir.file("ro.txt").c_str(), 0444);
  ASSERT_TRUE(frame().OpenFile(dir.file("ro.txt").c_str(), FALSE));
  // Permission bits do not stop root from writing, so the title is checked only for other users.
  if (::geteuid() != 0) EXPECT_EQ(only(DocKind::Text)->GetTitle().str(), "ro.txt(Read only)");
}

TEST_F(DocumentsTest, AChangedFileIsOfferedOncePerActivationUntilYes) {
  touch("a.c", "one\n");
  ASSERT_TRUE(frame().OpenFile(dir.file("a.c").c_str(), FALSE));
  COstraDocument* doc = only(DocKind::C);
  edit(doc, "typed ");
  touch("a.c", "two\n");
  touchLater("a.c");
  ui->QueueAnswer(IDNO);
  // The question is not asked inside the handler's call; it comes up when the posted messages are
  // pumped.
  frame().OnActivateApp(TRUE, 0);
  AfxPumpPostedMessages();
  ASSERT_EQ(ui->Boxes().size(), 1u);
  EXPECT_EQ(ui->Boxes()[0].text, dir.file("a.c") + "\n\nFile updated by another application. Reload?");
  // No keeps the typed text and the modified mark, and leaves the file's change pending for the
  // next activation.
  EXPECT_EQ(doc->View()->GetText(), "typed one\n");
  EXPECT_TRUE(doc->IsModified());
  // Asked again at the next activation; Yes takes the file.
  ui->QueueAnswer(IDYES);
  frame().OnActivateApp(TRUE, 0);
  AfxPumpPostedMessages();
  ASSERT_EQ(ui->Boxes().size(), 2u);
  EXPECT_EQ(doc->View()->GetText(), "two\n");
  EXPECT_FALSE(doc->IsModified());
  // After the reload the document matches the file again, so a third activation asks nothing.
  frame().OnActivateApp(TRUE, 0);
  AfxPumpPostedMessages();
  EXPECT_EQ(ui->Boxes().size(), 2u);
}

TEST_F(DocumentsTest, ActivationDuringABuildAsksNothingUntilTheBuildEnds) {
  HeldBuild held;
  frame().m_makePlan = [&](int, const std::string&) { return held.plan(); };
  openProject("app.pid", {"main.c"});
  ASSERT_TRUE(frame().OpenFile(dir.file("main.c").c_str(), FALSE));
  touch("main.c", "changed\n");
  touchLater("main.c");
  // The build has to be running before the activation; the held plan keeps it so until held.end().
  ASSERT_TRUE(frame().CompileFile("main.c"));
  frame().OnActivateApp(TRUE, 0);
  AfxPumpPostedMessages();
  EXPECT_TRUE(ui->Boxes().empty());
  held.end();
  // Releasing, joining and draining must come in this order: the worker waits for the release, and
  // its text is complete only after the join.
  frame().OutputBar().Engine()->JoinWorker();
  ASSERT_TRUE(frame().OutputBar().DrainBuild());
  ui->QueueAnswer(IDNO);
  // The end of the build is announced by hand, and this brings up the question that was held back.
  frame().SendMessage(ids::WM_OSTRA_BUILD_END);
  ASSERT_EQ(ui->Boxes().size(), 1u);
  EXPECT_NE(ui->Boxes()[0].text.find("File updated by another application"), std::string::npos);
}

TEST_F(DocumentsTest, SaveAsAHeaderNameMovesTheDocumentToAHeaderWindow) {
  touch("util.c", "int f(void);\n");
  ASSERT_TRUE(frame().OpenFile(dir.file("util.c").c_str(), FALSE));
  // SaveDocumentAs gets no document below, so the focus is what marks this one as the active
  // document.
  only(DocKind::C)->View()->SetFocusToText();
  ui->QueueFileAnswer(dir.file("util.h"));
  ASSERT_TRUE(frame().SaveDocumentAs(nullptr));
  EXPECT_TRUE(OpenDocuments(DocKind::C).empty());
  ASSERT_TRUE(only(DocKind::Header));
  EXPECT_EQ(only(DocKind::Header)->GetTitle().str(), "util.h");
  EXPECT_EQ(dir.read("util.h"), "int f(void);\n");
}

TEST_F(DocumentsTest, CloseAllAsksForEveryModifiedDocumentAndStopsAtCancel) {
  for (const char* name : {"a.c", "b.asm", "c.txt"}) {
    touch(name, "x\n");
    ASSERT_TRUE(frame().OpenFile(dir.file(name).c_str(), FALSE));
  }
  edit(only(DocKind::C), "1");
  edit(only(DocKind::Asm), "2");
  // No closes a.c and drops its edit; Cancel at b.asm stops the round and leaves that document
  // open. The unmodified c.txt never asks.
  ui->QueueAnswer(IDNO);
  ui->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(frame().CloseAllDocuments());
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Do you save " + dir.file("a.c") + "?", "Do you save " + dir.file("b.asm") + "?"}));
  EXPECT_TRUE(OpenDocuments(DocKind::C).empty());
  EXPECT_TRUE(only(DocKind::Asm));
  ui->QueueAnswer(IDYES);
  EXPECT_TRUE(frame().CloseAllDocuments());
  EXPECT_FALSE(frame().AnyDocumentOpen());
  // The edit put 2 before the original x, and the Yes of the second round wrote it.
  EXPECT_EQ(dir.read("b.asm"), "2x\n");
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheEditsAndTheFile) {
  touch("a.c", "int a;\n");
  ASSERT_TRUE(frame().OpenFile(dir.file("a.c").c_str(), FALSE));
  COstraDocument* doc = only(DocKind::C);
  edit(doc, "// note\n");
  // Replaces the write step with one that reports failure, so no full disk or permission trick is
  // needed.
  doc->m_writeBytes = [](int, const std::string&) { return false; };
  doc->View()->SetFocusToText();
  EXPECT_FALSE(frame().SaveActive());
  ASSERT_EQ(ui->Boxes().size(), 1u);
  EXPECT_NE(ui->Boxes()[0].text.find("Failed to save file"), std::string::npos);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->GetCaption().str(), "a.c *");
  EXPECT_EQ(dir.read("a.c"), "int a;\n");
  EXPECT_EQ(dir.entries(), 2u);  // a.c and the config folder: no temporary left
}

TEST_F(DocumentsTest, WithoutAKeywordFileSourcesOpenAndTheOutputSaysSo) {
  touch("a.c", "if\n");
  ASSERT_TRUE(frame().OpenFile(dir.file("a.c").c_str(), FALSE));
  EXPECT_NE(frame().OutputBar().Edit().GetText().find("keyword.def : not found"), std::string::npos);
  EXPECT_EQ(frame().OutputBar().Edit().GetLineCount(), 2);
}

TEST_F(DocumentsTest, AnExternalEditorThatIsNotThereSaysSoAndOpensNothing) {
  touch("a.c");
  frame().m_bUseExEditor = TRUE;
  frame().m_strEditorPath = dir.file("no-editor").c_str();
  std::vector<std::vector<std::string>> started;
  // Records the argument list instead of starting a process.
  frame().m_startProgram = [&](const std::vector<std::string>& args) {
    started.push_back(args);
    return true;
  };
  EXPECT_FALSE(frame().OpenFile(dir.file("a.c").c_str(), FALSE));
  EXPECT_EQ(boxTexts(), std::vector<std::string>{dir.file("no-editor") + "\n\nFile not found"});
  EXPECT_TRUE(started.empty());
  EXPECT_FALSE(frame().AnyDocumentOpen());

  const std::string editor = touch("editor");
  ::chmod(editor.c_str(), 0755);
  frame().m_strEditorPath = editor.c_str();
  frame().m_strTagJumpOption = "/L:%LINE% \"%FILEPATH%\" --at=%LINE%";
  frame().TagJump(dir.file("my file.c").c_str(), 12);
  // Both %LINE% marks become 12. The quotes keep the path with its space in one argument and are
  // not passed on, so the editor gets three arguments after its own name.
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{editor, "/L:12", dir.file("my file.c"), "--at=12"}}));
}

}  // namespace
