#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LcdWriter.h"
#include "lcdreader/LcdImage.h"
#include "platform/DynamicLibrary.h"
#include "platform/Process.h"

namespace {

using OpenFn = int (*)();
using ReadFn = int (*)(unsigned char*, int, int*);
using CloseFn = int (*)();

// libJorvel loaded by name from the build's program folder, as an outside viewer loads it.
struct Jorvel {
  Jorvel() {
    if (!library.loadFrom(J5_BIN_DIR, "Jorvel")) ADD_FAILURE() << library.error();
    open = library.function<OpenFn>("OpenMmfFile");
    read = library.function<ReadFn>("ReadLcdData_Mmf");
    close = library.function<CloseFn>("CloseMmfFile");
    if (!open || !read || !close) ADD_FAILURE() << "missing exports";
  }
  ~Jorvel() { close(); }
  platform::DynamicLibrary library;
  OpenFn open = nullptr;
  ReadFn read = nullptr;
  CloseFn close = nullptr;
};

// Names of this test process only, so that runs side by side never meet.
class JorvelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::setenv("J5_LCD_NAME_SUFFIX", ("_" + test + std::to_string(::getpid())).c_str(), 1);
  }
  // What the killed writers left behind.
  void TearDown() override {
    platform::SharedMemory::removeIfAbandoned(lcdimage::memoryName());
    platform::SharedMemory::removeIfAbandoned(lcdimage::lockName());
  }
};

// A writer in a process of its own; the parent talks to it through two pipes, so that
// nothing waits on a clock. Commands: 'f' writes the next frame, 'l' takes the lock and
// keeps it, 'r' writes frames until it is killed. It answers each command with one byte.
class WriterProcess {
 public:
  explicit WriterProcess(std::uint8_t firstFrame = 1) {
    int toChild[2], toParent[2];
    if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) std::abort();
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      ::_exit(serve(toChild[0], toParent[1], firstFrame));
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    m_command = toChild[1];
    m_answer = toParent[0];
    m_ready = answer() == 'c';
  }
  ~WriterProcess() { kill(); }

  bool ready() const { return m_ready; }
  char send(char command) {
    if (::write(m_command, &command, 1) != 1) return 0;
    return answer();
  }
  void kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    ::close(m_command);
    ::close(m_answer);
    m_pid = -1;
  }

  static constexpr std::uint16_t kLength = 1024;

 private:
  char answer() {
    char c = 0;
    return ::read(m_answer, &c, 1) == 1 ? c : 0;
  }

  static int serve(int commands, int answers, std::uint8_t frame) {
    LcdWriter writer;
    const bool made = writer.create();
    if (made) writer.writeFrame(kLength, frame, frame);
    const char answer = made ? 'c' : 'x';
    if (::write(answers, &answer, 1) != 1 || !made) return 1;
    char command = 0;
    while (::read(commands, &command, 1) == 1) {
      if (command == 'f') {
        ++frame;
        writer.writeFrame(kLength, frame, frame);
      } else if (command == 'l') {
        writer.holdLock();
      } else if (command == 'r') {
        if (::write(answers, &command, 1) != 1) return 1;
        // Between frames the lock is free for a moment, as between the debugger's ticks.
        for (;;) {
          ++frame;
          writer.writeFrame(kLength, frame, frame);
          ::sched_yield();
        }
      }
      if (::write(answers, &command, 1) != 1) return 1;
    }
    return 0;
  }

  pid_t m_pid = -1;
  int m_command = -1;
  int m_answer = -1;
  bool m_ready = false;
};

// The frame a read saw, or -1 when the read failed or the picture is torn.
int frameOf(const std::vector<unsigned char>& image) {
  const std::size_t n = image[0] | (image[1] << 8);
  if (n != WriterProcess::kLength) return -1;
  const unsigned char frame = image[lcdimage::kLengthSize];
  for (std::size_t i = lcdimage::kLengthSize; i < lcdimage::kDataOffset + n; ++i)
    if (image[i] != frame) return -1;
  return frame;
}

int readFrame(Jorvel& jorvel) {
  std::vector<unsigned char> image(lcdimage::kDataOffset + WriterProcess::kLength);
  int copied = -1;
  if (!jorvel.read(image.data(), static_cast<int>(image.size()), &copied)) return -2;
  return copied == static_cast<int>(image.size()) ? frameOf(image) : -1;
}

TEST_F(JorvelTest, CallsFollowTheirRulesBeforeDuringAndAfterAWriter) {
  Jorvel jorvel;
  std::vector<unsigned char> buffer(0x10001, 0xEE);
  struct Read {
    const char* what;
    unsigned char* destination;
    int length;
    int result;
  };
  const auto check = [&](const std::vector<Read>& reads) {
    for (const Read& r : reads) {
      int copied = -1;
      EXPECT_EQ(jorvel.read(r.destination, r.length, &copied), r.result) << r.what;
      EXPECT_EQ(copied, r.result ? r.length : 0) << r.what;
    }
  };
  const std::vector<Read> refusedAlways = {
      {"null destination", nullptr, 16, 0},
      {"length 0", buffer.data(), 0, 0},
      {"negative length", buffer.data(), -1, 0},
      {"more than the memory", buffer.data(), 0x10001, 0},
  };
  check({{"before any open", buffer.data(), 16, 0}});
  EXPECT_EQ(jorvel.open(), 0) << "no writer yet";
  check({{"after a failed open", buffer.data(), 16, 0}});

  WriterProcess writer(7);
  ASSERT_TRUE(writer.ready());
  ASSERT_EQ(jorvel.open(), 1) << "the writer exists now";
  check(refusedAlways);
  check({{"the whole memory", buffer.data(), 0x10000, 1}, {"one byte", buffer.data(), 1, 1}});
  EXPECT_EQ(readFrame(jorvel), 7);
  ASSERT_EQ(writer.send('f'), 'f');
  EXPECT_EQ(readFrame(jorvel), 8);

  EXPECT_EQ(jorvel.open(), 1) << "a second open starts over";
  EXPECT_EQ(readFrame(jorvel), 8);
  EXPECT_EQ(jorvel.close(), 1);
  check({{"after close", buffer.data(), 16, 0}});
  EXPECT_EQ(jorvel.close(), 1) << "closing twice";
  EXPECT_EQ(jorvel.open(), 1) << "open again after close";
  EXPECT_EQ(readFrame(jorvel), 8);
}

TEST_F(JorvelTest, ReadsOfAWriterAtWorkAreNeverTorn) {
  WriterProcess writer;
  ASSERT_TRUE(writer.ready());
  Jorvel jorvel;
  ASSERT_EQ(jorvel.open(), 1);
  ASSERT_EQ(writer.send('r'), 'r');
  // A read may time out while the writer holds the lock (on a busy machine the writer can
  // lose the processor inside it); a torn picture never comes.
  std::set<int> frames;
  int copies = 0;
  // Every read meets a writer that takes the lock at once again: 20,000 of them are plenty
  // (bench/jorvel reads 100,000 times at the debugger's pace and times them).
  for (int i = 0; i < 20000; ++i) {
    const int frame = readFrame(jorvel);
    ASSERT_NE(frame, -1) << "read " << i << " is torn";
    if (frame < 0) continue;
    ++copies;
    frames.insert(frame);
    // Now and then, wait for the writer to move on, so that reads surely meet writes.
    if (i % 2000 == 0) {
      int next = frame;
      while (next == frame || next == -2) {
        ::sched_yield();
        next = readFrame(jorvel);
      }
      ASSERT_NE(next, -1) << "torn";
      frames.insert(next);
    }
  }
  EXPECT_GE(frames.size(), 2u);
  EXPECT_GT(copies, 0);
}

TEST_F(JorvelTest, AWriterKilledHoldingTheLockStopsNoReader) {
  Jorvel jorvel;
  {
    WriterProcess first(1);
    ASSERT_TRUE(first.ready());
    ASSERT_EQ(jorvel.open(), 1);
    ASSERT_EQ(readFrame(jorvel), 1);
    ASSERT_EQ(first.send('l'), 'l');
    first.kill();
  }
  int copied = -1;
  unsigned char byte = 0;
  EXPECT_EQ(jorvel.read(&byte, 1, &copied), 0) << "the picture may be torn";
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(readFrame(jorvel), -2) << "no writer is running";
  WriterProcess second(40);
  ASSERT_TRUE(second.ready()) << "the dead writer's objects are replaced";
  EXPECT_EQ(readFrame(jorvel), 40) << "reads go on with the new writer, without a new open";
}

TEST_F(JorvelTest, APictureOthersCouldReachIsNotOpened) {
  struct Case {
    const char* what;
    mode_t mode;
    bool otherOwner;
  };
  std::vector<Case> cases = {{"open to others", 0644, false}};
  if (::geteuid() == 0) cases.push_back({"another user's", 0600, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::SharedMutex lock;
    ASSERT_TRUE(lock.create(lcdimage::lockName())) << lock.error();
    const std::string name = "/" + lcdimage::memoryName();
    const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, lcdimage::kMemorySize), 0);
    ASSERT_EQ(::fchmod(fd, c.mode), 0);
    if (c.otherOwner) ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);  // as a live creator holds it
    Jorvel jorvel;
    EXPECT_EQ(jorvel.open(), 0);
    ::shm_unlink(name.c_str());
    ::close(fd);
  }
}

std::string runPeek(int& status) {
  const std::string out = ::testing::TempDir() + "lcdpeek.out";
  platform::ProcessOptions options;
  options.outputFile = out;
  status = platform::runProcess({std::string(J5_BIN_DIR) + "/lcdpeek"}, options);
  std::ifstream file(out);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(JorvelTest, LcdpeekShowsLengthHeaderAndChecksum) {
  int status = 0;
  EXPECT_NE(runPeek(status).find("the debugger is not publishing one"), std::string::npos);
  EXPECT_EQ(status, 1);
  LcdWriter writer;
  ASSERT_TRUE(writer.create()) << writer.error();
  const std::uint8_t image[] = {4, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xAB, 0xFF, 0xFF, 0xFF, 0x03};
  writer.writeBytes(image, sizeof image);
  EXPECT_EQ(runPeek(status), "N: 4\nheader: 01 02 03 04 05 06 07 08 09 0A AB\nchecksum: 0300\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
