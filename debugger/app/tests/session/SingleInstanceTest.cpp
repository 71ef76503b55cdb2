// A second start of Vexo for the same user: it asks the running one to come forward and
// ends before it reads the profile; the running one brings its window forward on its
// user-interface thread. Once the first has ended, the next start runs as usual. A run
// without a display takes no part in this.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

#include "EmulatorSession.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"

namespace {

// What the listener hands to the user-interface thread, run by the test.
struct UiThreadQueue {
  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<std::function<void()>> calls;
  void post(std::function<void()> call) {
    std::lock_guard<std::mutex> hold(mutex);
    calls.push_back(std::move(call));
    arrived.notify_all();
  }
  void runFirst() {
    std::unique_lock<std::mutex> hold(mutex);
    arrived.wait(hold, [&] { return !calls.empty(); });
    std::function<void()> call = calls.front();
    calls.erase(calls.begin());
    hold.unlock();
    call();
  }
};

}  // namespace

TEST(SingleInstance, ASecondStartAsksTheFirstToComeForwardAndEnds) {
  AppFixture f;
  platform::SingleInstance first;  // the running Vexo's lock and socket
  ASSERT_EQ(first.Take("vexo", "VEXO"), platform::SingleInstance::Outcome::First) << first.error();
  UiThreadQueue heard;
  ASSERT_TRUE(first.Listen([&] { heard.post([] {}); }));
  std::ofstream(f.path("vexo.ini")) << "[Settings]\nIceType=4\nOpenComDialog=1\n";
  f.app.reset();
  CVexoApp second({"/NTD"});
  second.m_strProgramFolder = f.dir.string() + "/";
  EXPECT_FALSE(second.InitInstance());
  EXPECT_TRUE(second.OtherInstanceRaised());
  EXPECT_EQ(second.m_nIceType, 2) << "the profile was not read";
  EXPECT_EQ(second.m_pConnection, nullptr);
  heard.runFirst();
  second.ExitInstance();
}

TEST(SingleInstance, TheRunningOneBringsItsWindowForwardOnItsOwnThread) {
  UiThreadQueue queue;
  {
    EmulatorSession running;
    running.app->SetUiThreadCall([&](std::function<void()> call) { queue.post(std::move(call)); });
    platform::SingleInstance later;
    ASSERT_EQ(later.Take("vexo", "VEXO"), platform::SingleInstance::Outcome::Other);
    EXPECT_TRUE(later.AskOtherToRaise());
    queue.runFirst();
    EXPECT_TRUE(running.frame().IsWindow());
  }
  // The lock was given back at the end: the next start runs.
  platform::SingleInstance next;
  EXPECT_EQ(next.Take("vexo", "VEXO"), platform::SingleInstance::Outcome::First);
}

// A run without a display neither hands its script to the running Vexo nor ends quietly
// when that one does not answer: it starts up as its own (here, with no emulator to
// reach, start-up stops and says why) and ends with the status of its own run.
TEST(SingleInstance, AWindowlessRunTakesNoPartInTheHandOver) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the running one answers" : "the running one does not answer");
    platform::SingleInstance first;
    ASSERT_EQ(first.Take("vexo", "VEXO"), platform::SingleInstance::Outcome::First) << first.error();
    if (answers) ASSERT_TRUE(first.Listen([] {}));
    AppFixture f;
    platform::ProcessOptions options;
    options.folder = f.dir.string();
    options.outputFile = f.path("output.txt");
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
    const platform::ProcessExit exit =
        platform::runProgram({std::string(J5_BIN_DIR) + "/Vexo", "/NTD", "never.mcr"}, options);
    const std::string output = f.read("output.txt");
    EXPECT_EQ(exit.status, 1) << output;
    EXPECT_NE(output.find("cannot be reached"), std::string::npos) << output;
    EXPECT_EQ(output.find("another instance"), std::string::npos) << output;
  }
}
