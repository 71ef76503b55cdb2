/*
 * Exercises the shared memory behind CMemoryBanks: window limits, separation of sessions, access
 * by name from a second process, and removal of what ended or crashed sessions leave. The tests
 * take different numbers from testSession, so one test's banks don't meet another's. Where a
 * second process is needed, inChild forks one and brings back its exit code, while exists asks the
 * system's list of shared memory names whether a bank is still there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fennet/MemoryBanks.h"
#include "platform/SharedMemory.h"
#include "simulator/SimRecords.h"

namespace {

using fennet::CMemoryBanks;
using platform::SharedMemory;

// Sessions of our own making: above the largest process number, so never a live process.
// Each test process has its own (take it before a fork).
uint32_t testSession(uint32_t n) { return 0x7F000000u + (static_cast<uint32_t>(::getpid()) << 4) + n; }

template <typename Fn>
int inChild(Fn child) {
  // The child leaves through _exit, so it never runs the remaining tests, the exit handlers or the
  // destructors of objects copied from the parent.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(child());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no exit code (0 to 255) can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool exists(uint32_t space, uint32_t session) {
  // The prefix search may also return longer names, so the exact name is looked for among the
  // results.
  std::string name = CMemoryBanks::objectName(space, session);
  std::vector<std::string> names = SharedMemory::namesStartingWith(name);
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(FennetBanks, OneBankPerSpaceWithAnEmptyWindowAtFirst) {
  CMemoryBanks banks(testSession(0));
  ASSERT_EQ(banks.error(), "");
  for (uint32_t space : {sim::kSpaceCode, sim::kSpaceData, sim::kSpaceGeneral}) {
    SCOPED_TRACE(space);
    ASSERT_NE(banks.memory(space), nullptr);
    ASSERT_NE(banks.map(space), nullptr);
    uint8_t byte = 0;
    // Until SetRange opens a window, even address 0 is out of reach.
    EXPECT_EQ(banks.memory(space)->GetByte(0, byte), -1);
  }
  EXPECT_EQ(banks.memory(sim::kSpaceExecutedMarks), nullptr);
  EXPECT_EQ(banks.map(0x3002), nullptr);
  EXPECT_EQ(banks.memory(0x10000 | sim::kSpaceCode), banks.memory(sim::kSpaceCode));  // 16-bit code
}

TEST(FennetBanks, WindowsStayInsideTheirBanks) {
  CMemoryBanks banks(testSession(1));
  CJ5Memory& general = *banks.memory(sim::kSpaceGeneral);
  EXPECT_EQ(general.SetRange(0, 0xFEFFFF), 0);
  EXPECT_EQ(general.SetByte(0xFEFFFF, 0x42), 0);
  // 0xFEFFFF is the last end accepted for this space; one address more is refused.
  EXPECT_EQ(general.SetRange(0, 0xFF0000), -1);
  EXPECT_EQ(banks.memory(sim::kSpaceCode)->SetRange(0, 0x10000), -1);
  // After 0 to 0 only address 0 is reachable.
  CJ5Memory& data = *banks.memory(sim::kSpaceData);
  ASSERT_EQ(data.SetRange(0, 0), 0);
  EXPECT_EQ(data.SetByte(0, 1), 0);
  EXPECT_EQ(data.SetByte(1, 1), -1);
}

TEST(FennetBanks, SessionsNeverShareAMemory) {
  CMemoryBanks first(testSession(2));
  CMemoryBanks second(testSession(3));
  first.memory(sim::kSpaceData)->SetRange(0, 0xFFFF);
  second.memory(sim::kSpaceData)->SetRange(0, 0xFFFF);
  first.memory(sim::kSpaceData)->SetByte(0x100, 0x11);
  // Preset to a value other than 0, so a read that stores nothing can't pass for the expected 0.
  uint8_t byte = 0xFF;
  second.memory(sim::kSpaceData)->GetByte(0x100, byte);
  EXPECT_EQ(byte, 0);

  // The same session twice: the second is refused rather than shared.
  CMemoryBanks again(testSession(2));
  EXPECT_NE(again.error(), "");
  // The refused object still hands out a memory, but no window can be opened on it.
  EXPECT_EQ(again.memory(sim::kSpaceData)->SetRange(0, 0xFFFF), -1);
  first.memory(sim::kSpaceData)->GetByte(0x100, byte);
  EXPECT_EQ(byte, 0x11);
}

TEST(FennetBanks, AnotherProcessOpensTheBanksByName) {
  CMemoryBanks banks(testSession(4));
  CJ5Memory& code = *banks.memory(sim::kSpaceCode);
  ASSERT_EQ(code.SetRange(0, 0xFFFF), 0);
  ASSERT_EQ(code.SetWord(0x0002, 0x1234), 0);
  std::string name = CMemoryBanks::objectName(sim::kSpaceCode, testSession(4));
  struct stat st {};
  ASSERT_EQ(::stat(("/dev/shm/" + name).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(inChild([&] {
              SharedMemory view;
              if (!view.open(name)) return 1;
              // The low byte comes first: 0x1234 written at 2 is 0x34 at 2 and 0x12 at 3. Code 1
              // means the open failed, 2 that the bytes differ.
              return view.data()[2] == 0x34 && view.data()[3] == 0x12 ? 0 : 2;
            }),
            0);
}

TEST(FennetBanks, EndOfTheSessionRemovesItsMemory) {
  {
    // The inner block ends the session, since the destructor runs at its closing brace.
    CMemoryBanks banks(testSession(5));
    EXPECT_TRUE(exists(sim::kSpaceGeneral, testSession(5)));
  }
  for (uint32_t space : {sim::kSpaceCode, sim::kSpaceData, sim::kSpaceGeneral})
    EXPECT_FALSE(exists(space, testSession(5)));
}

TEST(FennetBanks, ACrashedSessionOfTheSameNumberIsReplaced) {
  uint32_t session = testSession(6);
  ASSERT_EQ(inChild([&] {
              CMemoryBanks crashed(session);
              crashed.memory(sim::kSpaceData)->SetRange(0, 0xFFFF);
              if (crashed.memory(sim::kSpaceData)->SetByte(5, 0x55) != 0) return 1;
              ::_exit(0);  // dies without ending the session, as a crash would
              return 1;
            }),
            0);
  // Other test processes starting sessions meanwhile may have removed it already.
  CMemoryBanks banks(session);
  ASSERT_EQ(banks.error(), "");
  banks.memory(sim::kSpaceData)->SetRange(0, 0xFFFF);
  uint8_t byte = 0xFF;
  banks.memory(sim::kSpaceData)->GetByte(5, byte);
  EXPECT_EQ(byte, 0);  // a fresh memory, not the crashed one's
}

TEST(FennetBanks, WhatDeadSessionsLeftIsRemovedAtStart) {
  // inChild returns only an exit code, so the child's process number travels through a pipe.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ASSERT_EQ(inChild([&] {
              pid_t self = ::getpid();
              if (::write(pipeEnds[1], &self, sizeof self) != sizeof self) return 1;
              // Here the session number is a real process number, which is how a later start can
              // tell that its owner is gone.
              CMemoryBanks crashed(static_cast<uint32_t>(self));
              if (!crashed.error().empty() || !exists(sim::kSpaceData, static_cast<uint32_t>(self))) return 2;
              ::_exit(0);
              return 1;
            }),
            0);
  pid_t dead = 0;
  ASSERT_EQ(::read(pipeEnds[0], &dead, sizeof dead), static_cast<ssize_t>(sizeof dead));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);

  // Starting any session clears the dead one's banks; its own must remain.
  CMemoryBanks banks(testSession(7));
  for (uint32_t space : {sim::kSpaceCode, sim::kSpaceData, sim::kSpaceGeneral})
    EXPECT_FALSE(exists(space, static_cast<uint32_t>(dead)));
  EXPECT_TRUE(exists(sim::kSpaceData, testSession(7)));
}

}  // namespace
