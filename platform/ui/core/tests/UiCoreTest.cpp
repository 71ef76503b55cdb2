#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/CWinApp.h"
#include "platform/ui/ConsoleUiService.h"
#include "platform/ui/Locale.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

struct TempProfile {
  std::filesystem::path dir;
  TempProfile() {
    char pattern[] = "/tmp/j5-ui-XXXXXX";
    dir = ::mkdtemp(pattern);
  }
  ~TempProfile() { std::filesystem::remove_all(dir); }
  std::string path() const { return (dir / "app.ini").string(); }
  std::string text() const {
    std::ifstream in(path());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// The text a FILE* stream received.
std::string contentOf(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  return text;
}

}  // namespace

TEST(CWinApp, OneApplicationIsCurrentFromConstructionToDestruction) {
  EXPECT_EQ(AfxGetApp(), nullptr);
  {
    CWinApp app("APP");
    EXPECT_EQ(AfxGetApp(), &app);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  CWinApp next;
  EXPECT_EQ(AfxGetApp(), &next);
  EXPECT_DEATH(CWinApp second, "second application object");
}

TEST(CWinApp, ProfileCallsReadAndWriteTheNamedFile) {
  TempProfile profile;
  CWinApp app;
  EXPECT_EQ(app.GetProfileInt("S", "N", 7), 7u);  // no profile named yet
  EXPECT_FALSE(app.WriteProfileInt("S", "N", 1));
  EXPECT_EQ(app.GetProfileString("S", "T", "none"), "none");

  app.SetProfileName(profile.path().c_str());
  ASSERT_TRUE(app.WriteProfileInt("S", "N", -5));
  ASSERT_TRUE(app.WriteProfileString("S", "T", "text"));
  ASSERT_TRUE(app.WriteProfileString("Gone", "K", "v"));
  EXPECT_EQ(app.GetProfileInt("s", "n", 0), static_cast<UINT>(-5));
  EXPECT_EQ(app.GetProfileString("S", "T"), "text");
  EXPECT_EQ(app.GetProfileString("S", "Missing"), "");

  ASSERT_TRUE(app.WriteProfileString("S", "T", nullptr));     // a null value removes the entry
  ASSERT_TRUE(app.WriteProfileString("Gone", nullptr, nullptr));  // a null entry the section
  EXPECT_EQ(profile.text(), "[S]\nN=-5\n\n");

  std::string longText(5000, 'x');
  ASSERT_TRUE(app.WriteProfileString("S", "Long", longText.c_str()));
  EXPECT_EQ(app.GetProfileString("S", "Long").GetLength(), 4095);
}

TEST(CWinApp, MessageBoxesGoThroughTheCurrentServiceUnderTheApplicationsName) {
  CScriptedUiService ui;
  CWinApp app("VEXO");
  ui.QueueAnswer(IDNO);
  EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNO | MB_ICONQUESTION, 17), IDNO);
  EXPECT_EQ(AfxMessageBox("Done."), IDOK);  // a box with OK only needs no script
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].caption, "VEXO");
  EXPECT_EQ(ui.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(ui.Boxes()[1].text, "Done.");
}

TEST(UiService, ButtonsAndDefaultsFollowTheTypeBits) {
  struct Case {
    UINT type;
    std::vector<int> buttons;
    int defaultResult;
  } cases[] = {
      {MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL, {IDOK}, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},  // no third button: the first stays
      {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT},
      {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MessageBoxButtons b = ButtonsOf(c.type);
    EXPECT_EQ(std::vector<int>(b.results, b.results + b.count), c.buttons);
    EXPECT_EQ(b.defaultResult(), c.defaultResult);
  }
}

TEST(UiService, TheConsoleAsksOnlyATerminalAndOtherwiseTakesTheDefault) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fputs("maybe\nn\n\n", in);
  std::rewind(in);
  CConsoleUiService terminal(in, out, true);
  EXPECT_EQ(terminal.MessageBox("Save?", "VEXO", MB_YESNO), IDNO);  // "maybe" names no button
  EXPECT_EQ(terminal.MessageBox("Save?", "VEXO", MB_YESNO | MB_DEFBUTTON2), IDNO);  // empty line
  EXPECT_EQ(terminal.MessageBox("Save?", "VEXO", MB_OKCANCEL), IDOK);  // end of input
  EXPECT_NE(contentOf(out).find("VEXO: Save?\nYes / No [Yes]? "), std::string::npos);

  std::FILE* pipeOut = std::tmpfile();
  CConsoleUiService batch(in, pipeOut, false);
  EXPECT_EQ(batch.MessageBox("Cancel?", "VEXO", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  auto progress = batch.OpenProgressBox({182, "Loading...", "Reading file..."}, [] {});
  progress->SetPercentText("50%");
  progress->SetText("Sending data...");
  EXPECT_EQ(contentOf(pipeOut), "VEXO: Cancel?\nReading file...\nSending data...\n");
  std::fclose(in);
  std::fclose(out);
  std::fclose(pipeOut);
}

TEST(UiService, TheScriptedServicePressesStopAtTheNamedPump) {
  CScriptedUiService ui;
  bool stopped = false;
  {
    auto box = GetUiService().OpenProgressBox({182, "Loading...", "Reading file..."}, [&] { stopped = true; });
    ui.PressStopAtPump(2);
    GetUiService().PumpPending();
    EXPECT_FALSE(stopped);
    GetUiService().PumpPending();
    EXPECT_TRUE(stopped);
    box->SetPercentText("05%");
  }
  {
    CWaitCursor wait;
    EXPECT_EQ(ui.WaitCursorDepth(), 1);
  }
  EXPECT_EQ(ui.WaitCursorDepth(), 0);
  EXPECT_EQ(ui.Events(), (std::vector<std::string>{"open 182 Loading...: Reading file...", "stop pressed",
                                                    "percent 05%", "close 182"}));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  ui.SetSysColor(COLOR_BTNFACE, 0x123456);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0x123456u);
}

TEST(Locale, TheFirstSetVariableDecidesTheLanguage) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    bool japanese;
  } cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "ja", true},
      {nullptr, "ja_JP.eucJP", "en_US.UTF-8", true},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
      {"", "", "ja_JP@x", true},
      {nullptr, nullptr, "jam", false},
      {nullptr, nullptr, nullptr, false},
  };
  auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang ? c.lang : "(none)");
    put("LC_ALL", c.all);
    put("LC_MESSAGES", c.messages);
    put("LANG", c.lang);
    EXPECT_EQ(IsJapaneseUserLocale(), c.japanese);
  }
}
