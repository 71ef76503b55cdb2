#include "platform/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "DiskSync.h"
#include "TempFolder.h"
#include "platform/Interrupt.h"
#include "platform/Path.h"

namespace platform {
namespace {

// Runs `body` in a child process, so that limits and signal handlers stay there; returns
// the raw wait status.
int inChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(ReplacingFile, ReplacesTheTargetOnlyOnCommit) {
  TempFolder dir;
  std::string target = dir.write("out.obj", "old");
  {
    ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::fputs("new", out.stream());
    EXPECT_EQ(dir.read("out.obj"), "old");
    ASSERT_TRUE(out.commit());
  }
  EXPECT_EQ(dir.read("out.obj"), "new");
  {
    ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::fputs("abandoned", out.stream());
  }
  EXPECT_EQ(dir.read("out.obj"), "new");
  // Nothing but the target is left behind.
  EXPECT_EQ(dir.entries(), 1u);
}

TEST(ReplacingFile, ATargetOfTheLongestNameGetsATemporaryThatFits) {
  TempFolder dir;
  for (std::size_t length : {246u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'n');
    ReplacingFile out;
    ASSERT_TRUE(out.open(dir.file(name)));
    std::fputs("text", out.stream());
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(dir.read(name), "text");
  }
  EXPECT_EQ(dir.entries(), 3u);
}

// What each sync saw: the path of the descriptor and the target's content at that moment.
struct SyncRecord {
  std::string path;
  std::string target;
};
std::vector<SyncRecord>* g_syncs = nullptr;
TempFolder* g_syncFolder = nullptr;
int g_syncResult = 0;

int recordSync(int fd) {
  char path[PATH_MAX] = {};
  ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  g_syncs->push_back({std::string(path, n > 0 ? n : 0), g_syncFolder->read("out.obj")});
  if (g_syncResult != 0) errno = EIO;
  return g_syncResult;
}

// A crash right after commit must find the old file or the new one: the new bytes reach
// the disk before the rename, and the rename itself after it.
TEST(ReplacingFile, SyncsTheFileBeforeTheRenameAndTheFolderAfter) {
  TempFolder dir;
  const std::string target = dir.file("out.obj");
  std::vector<SyncRecord> syncs;
  g_syncs = &syncs;
  g_syncFolder = &dir;
  g_syncDescriptor = recordSync;
  for (int result : {0, -1}) {
    SCOPED_TRACE(result);
    dir.write("out.obj", "old");
    syncs.clear();
    g_syncResult = result;
    ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::string temp = out.tempPath();
    std::fputs("new", out.stream());
    EXPECT_EQ(out.commit(), result == 0);
    ASSERT_GE(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].path, temp);
    EXPECT_EQ(syncs[0].target, "old");
    if (result == 0) {
      ASSERT_EQ(syncs.size(), 2u);
      EXPECT_EQ(syncs[1].path + "/", folderOf(target));
      EXPECT_EQ(syncs[1].target, "new");
    } else {
      // A file that could not be made durable is no save: the old one stays.
      EXPECT_EQ(syncs.size(), 1u);
      EXPECT_TRUE(out.writeFailed());
      EXPECT_EQ(dir.read("out.obj"), "old");
      EXPECT_EQ(dir.entries(), 1u);
    }
  }
  g_syncDescriptor = ::fsync;
}

TEST(ReplacingFile, RefusesATargetThatIsNoRegularFileOrNamesTooLong) {
  TempFolder dir;
  std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::mkdir(dir.file("folder").c_str(), 0700);
  // A name one byte longer than the folder takes is refused at the open, where only the
  // rename at the end used to fail.
  const std::string tooLong = dir.file(std::string(NAME_MAX + 1, 'n'));
  for (const std::string& target : {dir.file("folder"), fifo, std::string("/dev/null"), tooLong}) {
    SCOPED_TRACE(target);
    ReplacingFile out;
    EXPECT_FALSE(out.open(target));
    EXPECT_FALSE(out.isOpen());
  }
  EXPECT_EQ(dir.entries(), 2u);  // no temporary beside them
}

TEST(ReplacingFile, TellsAFailedWriteFromAFailedRename) {
  TempFolder dir;
  // Writing past the file size limit fails as a full disk does.
  int status = inChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ReplacingFile out;
    if (!out.open(dir.file("big.prn"))) return 10;
    std::string line(100, 'x');
    for (int i = 0; i < 100; ++i) std::fputs(line.c_str(), out.stream());
    if (out.commit()) return 11;
    return out.writeFailed() && out.writeError() == EFBIG ? 0 : 12;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.entries(), 0u);
  // A target folder that appears before the rename is no write failure.
  ReplacingFile out;
  ASSERT_TRUE(out.open(dir.file("late")));
  ::mkdir(dir.file("late").c_str(), 0700);
  ::mkdir(dir.file("late/x").c_str(), 0700);
  EXPECT_FALSE(out.commit());
  EXPECT_FALSE(out.writeFailed());
  EXPECT_EQ(dir.entries(), 1u);
}

TEST(Interrupt, NoSignalLeavesATemporary) {
  TempFolder dir;
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // Without handling of its own the tool still dies of the signal, its temporaries gone.
    int status = inChild([&] {
      installInterruptCleanup();
      ReplacingFile out;
      if (!out.open(dir.file("out.hex"))) return 10;
      std::fputs("partial", out.stream());
      std::raise(signal);
      return 11;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(dir.entries(), 0u);
    // With its own handling the tool sees the flag and unwinds, which discards the file.
    status = inChild([&] {
      installInterruptFlag();
      std::raise(signal);
      return interruptRequested() ? 0 : 12;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
}  // namespace platform
