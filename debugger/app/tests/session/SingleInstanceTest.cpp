// A second start of Vexo for the same user: it asks the running one to come forward and
// ends before it reads the profile; the running one brings its window forward on its
// user-interface thread. Once the first has ended, the next start runs as usual.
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

TEST(SingleInstance, TheSecondProgramEndsWithStatus0) {
  platform::SingleInstance first;
  ASSERT_EQ(first.Take("vexo", "VEXO"), platform::SingleInstance::Outcome::First) << first.error();
  UiThreadQueue heard;
  ASSERT_TRUE(first.Listen([&] { heard.post([] {}); }));
  AppFixture f;
  platform::ProcessOptions options;
  options.folder = f.dir.string();
  options.outputFile = f.path("output.txt");
  // Without a display and with a script named, the program runs without a window.
  options.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
  const platform::ProcessExit exit = platform::runProgram({std::string(J5_BIN_DIR) + "/Vexo", "/NTD", "never.mcr"}, options);
  EXPECT_EQ(exit.status, 0) << f.read("output.txt");
  heard.runFirst();
}
