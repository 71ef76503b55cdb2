#include <gtest/gtest.h>

#include <pty.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"

using platform::SerialPort;
using platform::SerialSettings;

namespace {

// The far end of a pseudo-terminal stands for the device on the cable.
struct Pty {
  int master = -1, slave = -1;
  std::string path;
  Pty() {
    char name[128];
    if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Pty() {
    ::close(master);
    ::close(slave);
  }
};

// Whether the thread is in a poll now: the system call it is in, as the kernel reports it.
bool blockedInPoll(pid_t thread) {
  std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long number = -1;
  in >> number;
#ifdef SYS_poll
  if (number == SYS_poll) return true;
#endif
  return number == SYS_ppoll;
}

}  // namespace

TEST(SerialPort, MovesBytesBothWaysWithSettingsApplied) {
  Pty pty;
  ASSERT_FALSE(pty.path.empty());
  SerialPort port;
  ASSERT_TRUE(port.open(pty.path)) << port.error();
  SerialSettings s;
  s.baudRate = 115200;
  s.stopBits = 2;
  ASSERT_TRUE(port.apply(s)) << port.error();
  termios tio{};
  ASSERT_EQ(::tcgetattr(pty.slave, &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
  EXPECT_TRUE(tio.c_cflag & CSTOPB);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));

  EXPECT_EQ(port.write("\x5A\x00\x0D", 3, 1000), 3u);
  char got[8] = {};
  ASSERT_EQ(::read(pty.master, got, sizeof got), 3);
  EXPECT_EQ(std::string(got, 3), std::string("\x5A\x00\x0D", 3));

  EXPECT_EQ(port.waitReadable(20), SerialPort::Wait::timedOut);
  ASSERT_EQ(::write(pty.master, "abc", 3), 3);
  EXPECT_EQ(port.waitReadable(-1), SerialPort::Wait::readable);  // however long the terminal takes
  char in[2];
  EXPECT_EQ(port.read(in, 2), 2u);  // never more than asked
  EXPECT_EQ(port.read(in, 2), 1u);
  EXPECT_EQ(port.read(in, 2), 0u);  // nothing waiting: no block
}

TEST(SerialPort, WakeEndsAWaitFromAnotherThread) {
  Pty pty;
  SerialPort port;
  ASSERT_TRUE(port.open(pty.path));
  std::atomic<int> outcome{-1};
  std::atomic<pid_t> thread{0};
  std::thread waiter([&] {
    thread = ::gettid();
    outcome = static_cast<int>(port.waitReadable(-1));
  });
  // The wake comes while the waiter is blocked, however long the machine takes to get there.
  while (thread == 0 || !blockedInPoll(thread)) std::this_thread::yield();
  port.wake();
  waiter.join();
  EXPECT_EQ(outcome.load(), static_cast<int>(SerialPort::Wait::woken));
}

TEST(SerialPort, RefusesMissingBusyNonTerminalAndUnknownRate) {
  Pty pty;
  SerialPort first, second, other;
  EXPECT_FALSE(other.open("/nonexistent/ttyS9"));
  EXPECT_FALSE(other.error().empty());
  EXPECT_FALSE(other.open("/dev/null"));
  ASSERT_TRUE(first.open(pty.path));
  EXPECT_FALSE(second.open(pty.path));
  EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
  SerialSettings s;
  s.baudRate = 12345;
  EXPECT_FALSE(first.apply(s));
  first.close();
  EXPECT_TRUE(second.open(pty.path));  // free again once closed
}

TEST(WorkerThread, JoinsWithinTheLimitOrLetsGo) {
  platform::WorkerThread quick;
  quick.start([] {});
  EXPECT_TRUE(quick.joinFor(std::chrono::hours(1)));  // a limit no busy machine reaches
  auto release = std::make_shared<std::atomic<bool>>(false);
  platform::WorkerThread stuck;
  stuck.start([release] {
    while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  EXPECT_FALSE(stuck.joinFor(std::chrono::milliseconds(30)));
  *release = true;
}
