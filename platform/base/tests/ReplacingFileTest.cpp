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

// A save changes the text of what it replaces, nothing else: the old file's permissions
// stay, and a symbolic link stays a link to the file that now holds the new text.
TEST(ReplacingFile, KeepsTheModeAndWritesThroughLinks) {
  TempFolder dir;
  ::mkdir(dir.file("real").c_str(), 0700);
  auto modeOf = [](const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
  };
  struct Case {
    const char* name;
    std::function<std::string()> make;  // makes the target, gives its name
    const char* written;                // where the text lands
    mode_t mode;
  } cases[] = {
      {"a private file", [&] { std::string t = dir.write("key.pnq", "old"); ::chmod(t.c_str(), 0600); return t; },
       "key.pnq", 0600},
      {"a read-only file", [&] { std::string t = dir.write("ro.log", "old"); ::chmod(t.c_str(), 0444); return t; },
       "ro.log", 0444},
      {"a link in the same folder", [&] { dir.write("real/a.log", "old"); ::symlink("real/a.log", dir.file("a.log").c_str());
         ::chmod(dir.file("real/a.log").c_str(), 0640); return dir.file("a.log"); }, "real/a.log", 0640},
      {"a link to a link elsewhere", [&] { dir.write("real/b.log", "old");
         ::symlink(dir.file("real/b.log").c_str(), dir.file("real/b2").c_str());
         ::symlink("real/b2", dir.file("b.log").c_str()); ::chmod(dir.file("real/b.log").c_str(), 0600);
         return dir.file("b.log"); }, "real/b.log", 0600},
      {"a link to a file not there yet", [&] { ::symlink("real/c.log", dir.file("c.log").c_str()); return dir.file("c.log"); },
       "real/c.log", 0},
  };
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = c.make();
    const bool link = S_ISLNK(modeOf(target));
    ReplacingFile out;
    ASSERT_TRUE(out.open(target));
    std::fputs("new", out.stream());
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(dir.read(c.written), "new");
    EXPECT_EQ(modeOf(dir.file(c.written)) & 07777, c.mode ? c.mode : 0644);
    EXPECT_EQ(S_ISLNK(modeOf(target)), link);
  }
  ::umask(mask);
  // A loop of links names no file to write.
  ::symlink("loop2", dir.file("loop1").c_str());
  ::symlink("loop1", dir.file("loop2").c_str());
  ReplacingFile out;
  EXPECT_FALSE(out.open(dir.file("loop1")));
}

// A save killed at any point leaves its temporary; the next save of the same target
// removes it, but never the temporary of a save that still runs, nor files of other names.
TEST(ReplacingFile, TheNextSaveRemovesTheTemporariesOfKilledSaves) {
  TempFolder dir;
  const std::string target = dir.write("out.hex", "old");
  for (int kill = 0; kill < 3; ++kill) {
    int status = inChild([&] {
      ReplacingFile out;
      if (!out.open(target)) return 10;
      std::fputs("partial", out.stream());
      std::fflush(out.stream());
      std::raise(SIGKILL);
      return 11;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  // Each killed save removed the temporary of the one killed before it.
  EXPECT_EQ(dir.entries(), 2u);
  EXPECT_EQ(dir.read("out.hex"), "old");
  const std::vector<std::string> others = {".~other.hex.AbC123", ".~out.hex.AbC12", ".~out.hex.AbC1234", ".~out.hex.AbC-23",
                                           "out.hex.AbC123"};
  for (const std::string& name : others) dir.write(name, "keep");
  ReplacingFile running;
  ASSERT_TRUE(running.open(target));
  ReplacingFile next;
  ASSERT_TRUE(next.open(target));
  EXPECT_EQ(dir.entries(), 1 + others.size() + 2) << "the killed saves' temporaries are gone";
  std::fputs("next", next.stream());
  ASSERT_TRUE(next.commit());
  EXPECT_EQ(dir.entries(), 1 + others.size() + 1) << "the running save's temporary stays";
  std::fputs("running", running.stream());
  ASSERT_TRUE(running.commit());
  EXPECT_EQ(dir.read("out.hex"), "running");
  EXPECT_EQ(dir.entries(), 1 + others.size());
  for (const std::string& name : others) EXPECT_EQ(dir.read(name), "keep") << name;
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
