/*
 * Tests named shared memory within one process and across two: who sees which bytes, how long an
 * object lives, and which names, sizes and permissions are refused. Forked children stand for the
 * other processes and answer through their exit status, which the parent then checks.
 */
#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::SharedMemory;

// Names unique to this test process, so that parallel test runs never meet.
std::string uniqueName(const char* what) {
  return "j5test_" + std::string(what) + "_" + std::to_string(::getpid());
}

// Runs `child` in a forked process and returns its exit status.
template <typename Fn>
int inChild(Fn child) {
  pid_t pid = ::fork();
  // _exit keeps the child from returning into the test runner and from flushing output buffers
  // copied from the parent. A child ended by a signal gives -1, which no exit status can equal.
  if (pid == 0) ::_exit(child());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SharedMemory, SecondProcessSeesTheSameBytesByName) {
  SharedMemory memory;
  ASSERT_TRUE(memory.create(uniqueName("fork"), 0x10000)) << memory.error();
  memory.data()[0x1234] = 0x5A;
  int status = inChild([&] {
    SharedMemory view;
    if (!view.open(memory.name())) return 1;
    if (view.size() != 0x10000 || view.data()[0x1234] != 0x5A) return 2;
    // The last byte of the 0x10000, written here and read by the parent, shows that the mapping is
    // shared both ways and reaches to its end.
    view.data()[0xFFFF] = 0xA5;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(memory.data()[0xFFFF], 0xA5);
}

TEST(SharedMemory, IsPrivateToItsOwnerAndRemovedWithItsCreator) {
  std::string name = uniqueName("life");
  {
    SharedMemory memory;
    ASSERT_TRUE(memory.create(name, 4096)) << memory.error();
    struct stat st {};
    // Linux shows POSIX shared memory objects as files in /dev/shm, so the mode can be read there.
    ASSERT_EQ(::stat(("/dev/shm/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(SharedMemory::isHeld(name));

    SharedMemory view;
    ASSERT_TRUE(view.open(name)) << view.error();
    view.close();  // a viewer leaves the object in place
    // This view is still open when the scope ends. It is destroyed before `memory`, being declared
    // later, and the name must be gone once the creator has closed.
    EXPECT_TRUE(view.open(name));
  }
  SharedMemory late;
  EXPECT_FALSE(late.open(name));
  EXPECT_FALSE(late.error().empty());
}

TEST(SharedMemory, RefusesANameThatIsStillHeld) {
  std::string name = uniqueName("held");
  SharedMemory first;
  ASSERT_TRUE(first.create(name, 4096));
  first.data()[7] = 7;
  SharedMemory second;
  EXPECT_FALSE(second.create(name, 4096));
  EXPECT_FALSE(SharedMemory::removeIfAbandoned(name));
  // The byte is unchanged, so neither refused call cleared or replaced the object in use.
  EXPECT_EQ(first.data()[7], 7);
}

TEST(SharedMemory, ReplacesAnObjectLeftByACreatorThatDied) {
  std::string name = uniqueName("stale");
  int status = inChild([&] {
    SharedMemory memory;
    if (!memory.create(name, 4096)) return 1;
    memory.data()[0] = 0xEE;
    ::_exit(0);  // dies without closing, as a crash would
  });
  ASSERT_EQ(status, 0);
  // The object outlives its creator but is no longer held: its name is still listed, which is the
  // state that create has to recover from.
  EXPECT_FALSE(SharedMemory::isHeld(name));
  std::vector<std::string> names = SharedMemory::namesStartingWith(name);
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());

  SharedMemory memory;
  ASSERT_TRUE(memory.create(name, 8192)) << memory.error();
  EXPECT_EQ(memory.size(), 8192u);
  // The dead child left 0xEE here. A zero, together with the new size, shows that the old contents
  // are not carried over.
  EXPECT_EQ(memory.data()[0], 0);
  EXPECT_TRUE(SharedMemory::isHeld(name));
}

TEST(SharedMemory, DistrustsAnObjectOthersCanOpen) {
  std::string name = uniqueName("open");
  int fd = ::shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  // fchmod sets the mode exactly, whereas the mode given to shm_open is cut by the umask.
  ASSERT_EQ(::fchmod(fd, 0666), 0);
  // Gives the object a normal size, so that being empty is not why open refuses it.
  ASSERT_EQ(::ftruncate(fd, 4096), 0);
  SharedMemory memory;
  EXPECT_FALSE(memory.open(name));
  ::close(fd);
  ::shm_unlink(("/" + name).c_str());
}

TEST(SharedMemory, RejectsBadNamesAndSizes) {
  SharedMemory memory;
  EXPECT_FALSE(memory.create("a/b", 16));
  EXPECT_FALSE(memory.create("", 16));
  EXPECT_FALSE(memory.create(uniqueName("zero"), 0));
  // None of the refused calls may leave the object half open.
  EXPECT_FALSE(memory.isOpen());
}

}  // namespace
