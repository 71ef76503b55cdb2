/*
 * Checks where messages and communication lines end up: in a scripted message box, in the log
 * sink, or in the communication log file. The first test calls the application directly, while the
 * others also go through the CLinkHost that GetLinkHost returns, which is the same application
 * object. Macro state, error logging and the presence of a sink decide the route of a message, so
 * each test sets them before it sends one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AppFixture.h"
#include "resources/VexoStrings.h"

namespace {

// Joins all pieces without a separator, so the line breaks in the expected texts come from the
// application, and the number of AppendLog calls does not matter.
struct RecordingLog : CLogSink {
  std::string text;
  void AppendLog(const CString& line) override { text += line.str(); }
};

}  // namespace

TEST(Messages, ShowMessageIdReachesTheBoxTheLogOrBoth) {
  struct Case {
    const char* name;
    const char* language;
    BOOL macroRunning;
    BOOL logErrors;
    bool logWindow;
    UINT type;
    int answer;  // 0: a box with only OK
    int expectedResult;
    bool boxShown;
    const char* expectedLog;
  } cases[] = {
      {"a plain box returns the answer", "en_US.UTF-8", 0, 0, true, 0x1010, 0, IDOK, true, ""},
      {"a question returns its answer", "en_US.UTF-8", 0, 0, true, MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL,
       IDCANCEL, true, ""},
      {"while a macro runs only the log, result 0", "en_US.UTF-8", 1, 0, true, MB_OKCANCEL, 0, 0, false,
       "\r\nCancel?"},
      {"error logging: the log and the box", "en_US.UTF-8", 0, 1, true, 0x1030, 0, IDOK, true, "\r\nCancel?"},
      {"error logging without a log window: the box still", "en_US.UTF-8", 0, 1, false, 0x1030, 0, IDOK, true, ""},
      {"a macro without a log window: nothing, result 0", "en_US.UTF-8", 1, 1, false, 0x1010, 0, 0, false, ""},
      {"the language in use", "ja_JP.UTF-8", 0, 1, true, 0x1010, 0, IDOK, true,
       "\r\n\xE4\xB8\xAD\xE6\x96\xAD\xE3\x81\x97\xE3\x81\xBE\xE3\x81\x99\xE3\x81\x8B\xEF\xBC\x9F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f(c.language);
    RecordingLog log;
    // Without a sink log.text stays empty, so those cases show through the boxes and the result
    // alone what was done.
    if (c.logWindow) f.app->SetLogSink(&log);
    f.app->m_bMacroRunning = c.macroRunning;
    f.app->m_bLogErrors = c.logErrors;
    if (c.answer) f.ui.QueueAnswer(c.answer);
    EXPECT_EQ(f.app->ShowMessageId(IDS_CANCEL_QUESTION, c.type, static_cast<UINT>(-1)), c.expectedResult);
    EXPECT_EQ(log.text, c.expectedLog);
    // Has to be an ASSERT: with no box recorded, the reads of Boxes()[0] below would go past the
    // end.
    ASSERT_EQ(f.ui.Boxes().size(), c.boxShown ? 1u : 0u);
    if (c.boxShown) {
      EXPECT_EQ(f.ui.Boxes()[0].text, LoadVexoString(IDS_CANCEL_QUESTION, f.app->m_bJapanese
                                                                               ? StringLanguage::Japanese
                                                                               : StringLanguage::English));
      EXPECT_EQ(f.ui.Boxes()[0].type, c.type);  // the caller's type bits reach the service
      EXPECT_EQ(f.ui.Boxes()[0].caption, "VEXO");
    }
  }
}

TEST(Messages, TheLinkLayerReachesTheApplicationAsItsHost) {
  AppFixture f;
  CLinkHost& host = GetLinkHost();
  // The same object, not a copy: this is why a field set on the application shows through the
  // host, and the other way round.
  EXPECT_EQ(dynamic_cast<CNqBaseApp*>(&host), f.app.get());
  f.app->m_nIceType = 7;
  EXPECT_EQ(host.GetIceType(), 7);
  host.SetUsbConnected(1);
  EXPECT_EQ(f.app->m_bUsbConnected, 1);

  RecordingLog log;
  f.app->SetLogSink(&log);
  // A running macro sends the message to the log alone with result 0, the same outcome as in the
  // table above.
  f.app->m_bMacroRunning = 1;
  EXPECT_EQ(host.ShowMessage(8007, "USB : Failure to open the device", 0x30), 0);  // the app's own path
  EXPECT_EQ(log.text, "\r\nUSB : Failure to open the device");
  EXPECT_TRUE(f.ui.Boxes().empty());
}

TEST(Messages, TheCommunicationLogIsEmptiedWhenSwitchedOnAndTakesTheLinksLines) {
  AppFixture f;
  std::ofstream(f.path("$$$COMLOG$$$.log")) << "an old run\n";
  CLinkHost& host = GetLinkHost();
  EXPECT_FALSE(host.IsComLogOn());
  host.WriteComLog("dropped\n");

  // Switching on truncates the file: the empty read shows that the old run is gone and that the
  // line sent while the log was off was not kept for later.
  f.app->SetCommunicationLog(TRUE);
  EXPECT_EQ(f.read("$$$COMLOG$$$.log"), "");
  EXPECT_TRUE(host.IsComLogOn());
  host.WriteComLog("OUT 01 02\n");
  EXPECT_EQ(f.read("$$$COMLOG$$$.log"), "OUT 01 02\n");  // written through at once

  // Switched on again without switching off first. The last read finds only "IN 03", so the "OUT
  // 01 02" line was discarded here.
  f.app->SetCommunicationLog(TRUE);  // on again: a new, empty log
  host.WriteComLog("IN 03\n");
  f.app->SetCommunicationLog(FALSE);
  EXPECT_FALSE(host.IsComLogOn());
  EXPECT_EQ(f.app->m_pCommLogFile, nullptr);
  host.WriteComLog("dropped\n");
  EXPECT_EQ(f.read("$$$COMLOG$$$.log"), "IN 03\n");

  // A program folder that cannot be written keeps the log in the per-user folder.
  f.app->m_strProgramFolder = f.path("missing/").c_str();
  // The new folder is set while the log is off and is used when this call opens the file.
  f.app->SetCommunicationLog(TRUE);
  host.WriteComLog("x\n");
  f.app->SetCommunicationLog(FALSE);
  EXPECT_EQ(f.read("config/vorne/$$$COMLOG$$$.log"), "x\n");
}
