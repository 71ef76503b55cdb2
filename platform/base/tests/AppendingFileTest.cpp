#include "platform/AppendingFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "DiskSync.h"
#include "TempFolder.h"

namespace platform {
namespace {

std::vector<int>* g_synced = nullptr;

int countSync(int fd) {
  g_synced->push_back(fd);
  return ::fsync(fd);
}

// The append runs in a child whose file size limit is `limit` bytes, so that writing past
// it fails as a full disk does; gives the errno the child saw.
int appendUnderLimit(const std::string& path, const std::string& bytes, rlim_t limit) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r {limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &r);
    ::_exit(appendToFile(path, bytes));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppendingFile, AGoodAppendReachesTheDisk) {
  TempFolder dir;
  std::vector<int> synced;
  g_synced = &synced;
  g_syncDescriptor = countSync;
  dir.write("run.log", "old\r\n");
  EXPECT_EQ(appendToFile(dir.file("run.log"), "new\r\n"), 0);
  EXPECT_EQ(dir.read("run.log"), "old\r\nnew\r\n");
  EXPECT_EQ(synced.size(), 1u);
  // A new file is made, and its name reaches the disk too.
  synced.clear();
  EXPECT_EQ(appendToFile(dir.file("fresh.log"), "first"), 0);
  EXPECT_EQ(dir.read("fresh.log"), "first");
  EXPECT_EQ(synced.size(), 2u);
  g_syncDescriptor = ::fsync;
}

// The disk fills part way through: what was there stays, byte for byte, and nothing more.
TEST(AppendingFile, AFailedAppendLeavesTheFileAsItWas) {
  TempFolder dir;
  const std::string big(8192, 'x');
  struct Case {
    const char* name;
    const char* old;  // null: no file before
  } cases[] = {{"an old log", "fourteen bytes"}, {"an empty log", ""}, {"no log yet", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("full.log");
    ::unlink(path.c_str());
    if (c.old) dir.write("full.log", c.old);
    EXPECT_EQ(appendUnderLimit(path, big, 4096), EFBIG);
    if (c.old)
      EXPECT_EQ(dir.read("full.log"), c.old);
    else
      EXPECT_EQ(dir.entries(), 0u);
  }
}

TEST(AppendingFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
  TempFolder dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
  ::mkdir(dir.file("folder").c_str(), 0700);
  // Nobody reads the fifo: a blocking open would wait here for ever.
  for (const std::string& target : {dir.file("pipe"), dir.file("folder"), std::string("/dev/null")}) {
    SCOPED_TRACE(target);
    EXPECT_NE(appendToFile(target, "text"), 0);
  }
  EXPECT_EQ(dir.entries(), 2u);
}

}  // namespace
}  // namespace platform
