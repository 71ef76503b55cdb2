// libSivro.so through its exported functions only, bound by name as the debugger binds
// them: a program assembled by Kasmo and loaded from Intel HEX runs on the run thread,
// stops at breakpoints, address breaks, steps and stop requests, takes interrupts, and
// leaves trace, counters and logs behind.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "SivroLibrary.h"
#include "SivroProgram.h"
#include "platform/ManualWaitClock.h"
#include "simulator/DbgApi.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Pauses = platform::ManualWaitClock::Pauses;

const char* const kProgram = R"(
        ROMWINDOW 0, 7FFFH
        CSEG AT 0
        DW 0EF00H, START, 0, EMU_ISR, 0, 0, 0, 0
        DW MI_ISR, NMI_ISR, MI2_ISR
START:  MOV R0, #0
LOOP:   ADD R0, #1
        ST R0, 0E000H
        BL SUBR
AFTER:  CMP R0, #100
        BNE LOOP
IDLE:   BAL IDLE
SUBR:   MOV R1, R0
        RT
MI_ISR: MOV R5, #1
        RTI
MI2_ISR: MOV R4, #1
        RTI
NMI_ISR: MOV R6, #1
        RTI
EMU_ISR: MOV R7, #1
        RTI
SLEEP:  MOV R2, #1
        ST R2, 0F009H
        NOP
WOKEN:  BAL IDLE
SOFT:   SWI #8
BACK:   BAL IDLE
DBR:    ST R0, 0E002H
DBRL:   L R3, 0E002H
        ADD R0, #1
        BAL DBR
PREU:   MOV R0, #7
UNDEF:  DW 0E700H
AFTERU: ST R0, 0E004H
        BAL IDLE
)";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string folder() { return std::getenv("SIVRO_TEST_FOLDER"); }

// Compares a log with its golden file in tests/data.
void expectGolden(const std::string& path, const std::string& golden) {
  const std::string expected = std::string(J5_FRONT_DATA) + "/" + golden;
  if (std::getenv("SIVRO_WRITE_GOLDEN")) std::ofstream(expected, std::ios::binary) << readAll(path);
  EXPECT_EQ(readAll(path), readAll(expected)) << golden;
}


struct Stop {
  int32_t result = -9;
  uint8_t hit = 0;
  uint32_t first = 0, second = 0, status = 0;
};

class SivroTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(s.load()) << s.library.error() << " missing " << s.missing.size();
    // The labels from Kasmo in process; the HEX file that runs from Kasmo, Trel and Wyst.
    program = new SivroProgram(kProgram, folder() + "/labels.hex");
    chainErrors = buildWithTools(kProgram, folder(), "program");
  }
  static void TearDownTestSuite() {
    delete program;
    program = nullptr;
  }

  void SetUp() override {
    ASSERT_EQ(program->messages, "");
    ASSERT_EQ(chainErrors, "");
    settle();
    ASSERT_EQ(s.SetMemoryModel(0), 0);
    ASSERT_EQ(s.SetCodeMemorySize(0, 0x7FFF), 0);
    ASSERT_EQ(s.SetDataMemorySize(0, 0xFFFF), 0);
    const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
    const uint8_t attribute[] = {1};
    ASSERT_EQ(s.SetMappingMIO(1, first, codeLast, attribute), 0);
    ASSERT_EQ(s.SetMappingPIO(1, first, dataLast, attribute), 0);
    ASSERT_EQ(s.LoadHexFile((folder() + "/program.hex").c_str()), 0);
    ASSERT_EQ(s.SetInterruptInfo(0, nullptr), 0);
    ASSERT_EQ(s.SimReset(), 0);
    ASSERT_EQ(s.ClearTracePointer(), 0);
  }

  // Ends a run that a failed test left behind: busy-refusing calls work again.
  static void settle() {
    s.SimStop();
    while (s.SetWait(0) != 0) std::this_thread::yield();
  }
  void TearDown() override {
    if (clock) clock->SetPauses(Pauses::kSkipped);
    settle();
    if (clock) EXPECT_EQ(s.SetTestClock(nullptr), 0);
  }

  // The run's pauses and the lock's limits on a clock of the test's, for the rest of the test.
  platform::ManualWaitClock& useClock(Pauses pauses) {
    clock = std::make_unique<platform::ManualWaitClock>(pauses);
    EXPECT_EQ(s.SetTestClock(clock.get()), 0);
    return *clock;
  }
  static int64_t cycles() {
    int64_t count = 0;
    uint8_t overflow = 0;
    EXPECT_EQ(s.GetCycleCounter(&count, &overflow), 0);
    return count;
  }

  static uint32_t reg(uint8_t number) {
    uint32_t value = 0xDEAD;
    EXPECT_EQ(s.ReadReg(number, &value), 0);
    return value;
  }
  static uint32_t at(const char* label) { return program->at(label); }
  static void moveTo(const char* label) { ASSERT_EQ(s.WriteReg(sim::kRegPC, at(label)), 0); }

  // Polls until the run has ended at a break, however long the machine takes.
  static Stop waitForBreak() {
    Stop stop;
    uint16_t passes = 0, dataPasses = 0;
    for (;;) {
      stop.result = s.CheckBreakGo(&stop.hit, &stop.first, &stop.second, &stop.status, &passes, &dataPasses);
      if (stop.result == 0 && stop.hit == 1) return stop;
      std::this_thread::yield();
    }
  }
  static Stop step(bool over = false) {
    EXPECT_EQ(over ? s.StepOver() : s.StepIn(), 0);
    return waitForBreak();
  }

  static SivroLibrary s;
  static SivroProgram* program;
  static std::string chainErrors;
  std::unique_ptr<platform::ManualWaitClock> clock;
};

SivroLibrary SivroTest::s;
SivroProgram* SivroTest::program = nullptr;
std::string SivroTest::chainErrors;

TEST_F(SivroTest, BindsEveryFunctionByName) {
  EXPECT_EQ(s.bound, 58);
  EXPECT_TRUE(s.missing.empty());
}

TEST_F(SivroTest, BreakpointStopsTheRunAndRestartResumesPastIt) {
  const uint32_t where[] = {at("AFTER")};
  uint16_t set = 0, saved[1] = {};
  ASSERT_EQ(s.SetBreakPoint(1, where, &set, saved), 0);
  EXPECT_EQ(set, 1);
  ASSERT_EQ(s.SimStart_Break(BRKPARAM{}), 0);
  Stop stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1) << stop.result << " PC " << std::hex << reg(sim::kRegPC) << " R0 " << reg(0) << " saved " << saved[0];
  EXPECT_EQ(stop.first, at("AFTER"));
  EXPECT_EQ(stop.status & 0x004, 0x004u);
  EXPECT_EQ(reg(sim::kRegPC), at("AFTER"));
  EXPECT_EQ(reg(0), 1u);
  EXPECT_EQ(reg(1), 1u);  // the subroutine ran
  uint8_t byte = 0;
  EXPECT_EQ(s.ReadDataMemory(0xE000, 1, &byte), 0);
  EXPECT_EQ(byte, 1);

  // The saved word runs in place of the break code; the code stays planted for the next pass.
  ASSERT_EQ(s.SimStart_Restart(saved[0], BRKPARAM{}), 0);
  stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(reg(0), 2u);
  ASSERT_EQ(s.ClearBreakPoint(1, where, saved), 0);
  uint8_t code[2] = {};
  ASSERT_EQ(s.ReadCodeMemory(at("AFTER"), 2, code), 0);
  EXPECT_EQ(code[1] << 8 | code[0], saved[0]);
  EXPECT_NE(saved[0], 0xFEFF);
}

TEST_F(SivroTest, AddressBreakCountsPassesAndLetsItsOwnStartPass) {
  BRKPARAM param{};
  param.address = at("LOOP");
  param.passCount = 3;
  param.enables = 1;
  ASSERT_EQ(s.SimStart_Break(param), 0);
  Stop stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(stop.status & 0x002, 0x002u);
  EXPECT_EQ(stop.first, at("LOOP"));
  EXPECT_EQ(reg(sim::kRegPC), at("LOOP"));
  EXPECT_EQ(reg(0), 2u);  // stopped before the third ADD
  // Started on the break's own address: the first pass does not count as a stop.
  param.passCount = 1;
  ASSERT_EQ(s.SimStart_Break(param), 0);
  stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(reg(0), 3u);
}

// The loop at DBR writes R0 (0, 1, 2 ...) to 0xE002, reads it back and counts on.
TEST_F(SivroTest, DataBreaksByMode) {
  auto condition = [](uint8_t data, uint8_t dataMask, uint8_t sense, uint8_t kind) {
    return BRKCONDITION{0xE002, 0xFFFF, data, dataMask, sense, kind};
  };
  struct Case {
    const char* name;
    uint8_t mode;
    int index[2];  // conditions set (-1 none)
    BRKCONDITION set[2];
    uint16_t passes;
    const char* stopAfter;
    uint32_t r0;
  } cases[] = {
      {"mode 4: C2, a write of 3", 4, {2, -1}, {condition(3, 0xFF, 1, 1), {}}, 1, "DBR", 3},
      {"mode 4: C2, a write of anything but 0", 4, {2, -1}, {condition(0, 0xFF, 0, 1), {}}, 1, "DBR", 1},
      {"mode 1: C1 reads or writes, word data 0x0001", 1, {0, 1}, {condition(1, 0xFF, 1, 2), condition(0, 0, 1, 2)}, 1,
       "DBR", 1},
      {"mode 5: C0 counts writes, the third breaks", 5, {0, -1}, {condition(0, 0, 1, 1), {}}, 3, "DBR", 2},
      {"mode 0: the read of 3 completes the write of 3", 0, {0, 2}, {condition(3, 0xFF, 1, 1), condition(0, 0, 1, 0)},
       1, "DBRL", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveTo("DBR");
    ASSERT_EQ(s.WriteReg(0, 0), 0);
    BRKPARAM param{};
    for (int i = 0; i < 2; ++i)
      if (c.index[i] >= 0) param.conditions[c.index[i]] = c.set[i];
    param.mode = c.mode;
    param.dataPassCount = c.passes;
    param.enables = 2;
    ASSERT_EQ(s.SimStart_Break(param), 0);
    const Stop stop = waitForBreak();
    ASSERT_EQ(stop.hit, 1);
    EXPECT_EQ(stop.status & 0x008, 0x008u);
    EXPECT_EQ(stop.first, at(c.stopAfter));
    EXPECT_EQ(reg(0), c.r0);
  }
}

TEST_F(SivroTest, TraceCountAndStandbyBreaks) {
  static std::atomic<uint32_t> calls, lastStatus;
  calls = 0;
  ASSERT_EQ(s.SetCallbackFunc(
                [](uint32_t status, uint32_t) {
                  ++calls;
                  lastStatus = status;
                },
                0),
            0);
  ASSERT_EQ(s.SetBreakCondition(0x02), 0);  // trace count
  ASSERT_EQ(s.SetTraceCountBP(5), 0);
  ASSERT_EQ(s.SimStart_Break(BRKPARAM{}), 0);
  Stop stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(stop.status & 0x100, 0x100u);
  EXPECT_EQ(reg(sim::kRegPC), at("SUBR"));  // five records: MOV, ADD, ST (two cycles), BL (two)
  EXPECT_EQ(calls.load(), 0u);

  ASSERT_EQ(s.SetBreakCondition(0x01), 0);  // halt or stop mode
  moveTo("SLEEP");
  ASSERT_EQ(s.SimStart_Break(BRKPARAM{}), 0);
  stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(stop.status & 0x001, 0x001u);
  EXPECT_EQ(calls.load(), 1u);  // status 12 is reported once and ends the run
  EXPECT_EQ(lastStatus.load(), 12u);
  ASSERT_EQ(s.SetBreakCondition(0x38), 0);
  ASSERT_EQ(s.SetCallbackFunc(nullptr, 0), 0);
}

TEST_F(SivroTest, StepsIntoAndOverASubroutineCall) {
  ASSERT_EQ(step().hit, 1);  // MOV R0, #0
  Stop stop = step();
  EXPECT_EQ(stop.status & 0x040, 0x040u);
  EXPECT_EQ(stop.first, at("LOOP"));
  EXPECT_EQ(stop.second, at("LOOP") + 2);
  EXPECT_EQ(reg(sim::kRegPC), at("LOOP") + 2);
  step();  // ST
  EXPECT_EQ(reg(sim::kRegPC), at("LOOP") + 6);
  step();  // into BL SUB
  EXPECT_EQ(reg(sim::kRegPC), at("SUBR"));
  moveTo("LOOP");
  step();
  step();
  stop = step(true);  // over BL SUB
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(stop.first, at("LOOP") + 6);  // the call stepped over, not the subroutine's RT
  EXPECT_EQ(reg(sim::kRegPC), at("AFTER"));
  EXPECT_EQ(reg(1), reg(0));
}

TEST_F(SivroTest, BusyRulesWhileRunningAndStopRequest) {
  std::atomic<int> calls{0};
  static std::atomic<int>* seen;
  seen = &calls;
  ASSERT_EQ(s.SimStop(), 0);  // idle: nothing to stop
  ASSERT_EQ(s.SetCallbackFunc([](uint32_t, uint32_t) { ++*seen; }, 7), 0);
  moveTo("IDLE");
  ASSERT_EQ(s.SimStart(), 0);
  EXPECT_EQ(s.SimStart(), 1);
  EXPECT_EQ(s.SetCallbackFunc(nullptr, 0), 1);
  const uint8_t bytes[2] = {0, 0};
  EXPECT_EQ(s.WriteCodeMemory(0x200, 2, bytes), 1);
  uint8_t byte = 0;
  EXPECT_EQ(s.ReadDataMemory(0xE000, 1, &byte), 0);
  EXPECT_EQ(reg(sim::kRegPC), at("IDLE"));
  uint8_t hit = 9;
  uint32_t first, second, status;
  uint16_t passes, dataPasses;
  EXPECT_EQ(s.CheckBreakGo(&hit, &first, &second, &status, &passes, &dataPasses), 0);
  EXPECT_EQ(hit, 0);  // running, no break
  ASSERT_EQ(s.SimStop(), 0);
  Stop stop = waitForBreak();
  ASSERT_EQ(stop.hit, 1);
  EXPECT_EQ(stop.status & 0x080, 0x080u);
  EXPECT_EQ(s.SimStart(), 0);  // idle again
  EXPECT_EQ(s.SimStop(), 0);
  waitForBreak();
  EXPECT_EQ(calls.load(), 0);  // breaks call no call-back
  EXPECT_EQ(s.SetCallbackFunc(nullptr, 0), 0);
}

// A break check's answers, from CheckBreakGo and CheckBreakStep alike: running (the flag 0
// and no other output written; an output missing is refused), and stopped by each cause
// with the same outputs from both.
TEST_F(SivroTest, BreakChecksAnswerByTheRunsState) {
  constexpr uint32_t kUntouched = 0xA5A5A5A5;
  uint8_t hit = 9;
  uint32_t first = kUntouched, second = kUntouched, status = kUntouched;
  uint16_t passes = 0x5A5A, dataPasses = 0x5A5A;
  moveTo("IDLE");
  ASSERT_EQ(s.SimStart(), 0);
  for (int check = 0; check < 2; ++check) {
    hit = 9;
    EXPECT_EQ(check == 0 ? s.CheckBreakGo(&hit, &first, &second, &status, &passes, &dataPasses)
                         : s.CheckBreakStep(&hit, &first, &second, &status),
              0);
    EXPECT_EQ(hit, 0) << check;
  }
  EXPECT_EQ(first & second & status, kUntouched);
  EXPECT_EQ(passes & dataPasses, 0x5A5A);
  EXPECT_EQ(s.CheckBreakGo(&hit, &first, &second, &status, nullptr, nullptr), 0);  // counts only at a break
  EXPECT_EQ(s.CheckBreakGo(nullptr, &first, &second, &status, &passes, &dataPasses), -1);
  EXPECT_EQ(s.CheckBreakGo(&hit, nullptr, &second, &status, &passes, &dataPasses), -1);
  EXPECT_EQ(s.CheckBreakStep(&hit, &first, &second, nullptr), -1);
  ASSERT_EQ(s.SimStop(), 0);
  waitForBreak();

  struct Row {
    const char* name;
    std::function<int32_t()> start;
    uint32_t cause;
  };
  const Row rows[] = {
      {"stop request", [] { moveTo("IDLE"); return s.SimStart() | s.SimStop(); }, 0x080},
      {"address break", [] {
         BRKPARAM param{};
         param.address = at("IDLE");
         param.passCount = 3;
         param.enables = 1;
         moveTo("IDLE");
         return s.SimStart_Break(param);
       }, 0x002},
      {"step", [] { moveTo("LOOP"); return s.StepIn(); }, 0x040},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(row.start(), 0);
    const Stop go = waitForBreak();
    EXPECT_EQ(go.status & row.cause, row.cause);
    Stop step;
    step.result = s.CheckBreakStep(&step.hit, &step.first, &step.second, &step.status);
    EXPECT_EQ(std::tie(step.result, step.hit, step.first, step.second, step.status),
              std::tie(go.result, go.hit, go.first, go.second, go.status));
  }
}

// A caller in another thread polls without pause while the run ends, by this thread's stop
// request or at a break the run thread finds: it is told "running" until the break and the
// break ever after, and once the break is reported with the run over the core stays where
// it stopped.
TEST_F(SivroTest, APollingThreadSeesTheRunEndOnce) {
  struct Row {
    const char* name;
    uint16_t passCount;  // of an address break on IDLE; 0: stopped by request
    uint32_t cause;
  };
  for (const Row& row : {Row{"stop request", 0, 0x080}, Row{"address break", 40000, 0x002}}) {
    SCOPED_TRACE(row.name);
    BRKPARAM param{};
    param.address = at("IDLE");
    param.passCount = row.passCount;
    param.enables = row.passCount ? 1 : 0;
    moveTo("IDLE");
    ASSERT_EQ(s.SimStart_Break(param), 0);
    std::atomic<int> running{0};
    int runningAfterBreak = 0, otherAnswers = 0;
    Stop stop;
    int64_t cyclesAtStop = 0;
    std::thread poller([&] {
      for (bool breakSeen = false;;) {
        Stop now;
        uint16_t passes = 0, dataPasses = 0;
        now.result = s.CheckBreakGo(&now.hit, &now.first, &now.second, &now.status, &passes, &dataPasses);
        if (now.result == 0 && now.hit == 0) {
          ++running;
          runningAfterBreak += breakSeen;
        } else if (now.hit == 1) {
          breakSeen = true;
        } else {
          ++otherAnswers;
        }
        if (now.result == 0 && now.hit == 1) {
          stop = now;
          cyclesAtStop = cycles();
          return;
        }
      }
    });
    if (!row.passCount) {
      while (running.load() < 100) std::this_thread::yield();
      EXPECT_EQ(s.SimStop(), 0);
    }
    poller.join();
    EXPECT_EQ(runningAfterBreak, 0);
    EXPECT_EQ(otherAnswers, 0);
    EXPECT_EQ(stop.status & row.cause, row.cause);
    EXPECT_EQ(reg(sim::kRegPC), at("IDLE"));
    EXPECT_EQ(cycles(), cyclesAtStop);
  }
}

// A word that is no instruction is reported and the run goes on: it ends a step like any
// instruction, and the breaks of the instructions after it still fire.
TEST_F(SivroTest, StepsAndBreaksGoOnAfterAnUndefinedWord) {
  struct Case {
    const char* name;
    const char* from;
    int steps;  // 1 step in, 2 step over, 0 a run with the breaks below
    uint16_t condition;
    bool dataBreak;
    uint32_t status;
    const char* stopAt;
  } cases[] = {
      {"step in onto it", "UNDEF", 1, 0x38, false, 0x040, "AFTERU"},
      {"step over it", "UNDEF", 2, 0x38, false, 0x040, "AFTERU"},
      {"step in up to it", "PREU", 1, 0x38, false, 0x040, "UNDEF"},
      {"a data break after it", "UNDEF", 0, 0x38, true, 0x008, "AFTERU"},
      {"a trace-count break after it", "UNDEF", 0, 0x3A, false, 0x100, "AFTERU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveTo(c.from);
    ASSERT_EQ(s.ClearTracePointer(), 0);
    ASSERT_EQ(s.SetBreakCondition(c.condition), 0);
    ASSERT_EQ(s.SetTraceCountBP(3), 0);  // the undefined word's cycle and the store's two
    Stop stop;
    if (c.steps) {
      stop = step(c.steps == 2);
    } else {
      BRKPARAM param{};
      if (c.dataBreak) {
        param.conditions[2] = BRKCONDITION{0xE004, 0xFFFF, 7, 0xFF, 1, 1};
        param.mode = 4;
        param.dataPassCount = 1;
        param.enables = 2;
      }
      ASSERT_EQ(s.SimStart_Break(param), 0);
      stop = waitForBreak();
    }
    ASSERT_EQ(stop.hit, 1);
    EXPECT_EQ(stop.status & c.status, c.status);
    EXPECT_EQ(stop.first, c.steps ? at(c.from) : at("AFTERU"));
    EXPECT_EQ(reg(sim::kRegPC), c.steps ? at(c.stopAt) : at("AFTERU") + 4);
  }
  ASSERT_EQ(s.SetBreakCondition(0x38), 0);
}

// One word of each row of the core's decode table, stepped through the exported
// interface: every step ends with a break, the undefined words' included.
TEST_F(SivroTest, EveryRowOfTheDecodeTableEndsItsStep) {
  const uint16_t rows[][2] = {
      {0x1201, 0}, {0x8123, 0}, {0x812A, 0}, {0x832F, 0}, {0x811F, 0}, {0x815F, 0}, {0x817F, 0},  // 0 to 8
      {0x9032, 0}, {0x9012, 0xE100}, {0x9032 | 0x80, 0}, {0x9038, 0x0010}, {0x911A, 0}, {0x902F, 0},  // 9
      {0xA010, 0}, {0xA080, 0xE100}, {0xA013, 0}, {0xA014, 0}, {0xA015, 0}, {0xA017, 0}, {0xA016, 0},  // A
      {0xA028, 0x0010}, {0xA21A, 0}, {0xA12A, 0}, {0xA00B, 0}, {0xA00C, 0}, {0xA20D, 0}, {0xA00F, 0},
      {0xA00E, 0}, {0xB040, 0}, {0xD040, 0}, {0xC900, 0}, {0xCF00, 0},                          // B, C, D
      {0xE002, 0}, {0xE102, 0}, {0xE301, 0}, {0xE500, 0}, {0xEBF7, 0}, {0xED08, 0}, {0xE700, 0},  // E
      {0xEF00, 0}, {0xF000, 0x0400}, {0xF002, 0}, {0xF024, 0}, {0xF025, 0}, {0xF028, 0},          // F
      {0xF029, 0}, {0xF02A, 0}, {0xF02B, 0x0010}, {0xF00C, 0xE100}, {0xF00D, 0}, {0xF08D, 0},
      {0xF04E, 0}, {0xF00E, 0}, {0xF1CE, 0}, {0xF18E, 0}, {0xF00F, 0}, {0xFE1F, 0}, {0xFE2F, 0},
      {0xFE6F, 0}, {0xFE9F, 0}, {0xFEFF, 0}, {0xFE8F, 0}, {0xFF0F, 0},
  };
  constexpr uint32_t kAt = 0x400;
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << row[0]);
    const uint8_t bytes[] = {static_cast<uint8_t>(row[0]), static_cast<uint8_t>(row[0] >> 8),
                             static_cast<uint8_t>(row[1]), static_cast<uint8_t>(row[1] >> 8), 0xFF, 0xCE};
    ASSERT_EQ(s.WriteCodeMemory(kAt, sizeof bytes, bytes), 0);
    ASSERT_EQ(s.WriteReg(sim::kRegPC, kAt), 0);
    ASSERT_EQ(s.WriteReg(sim::kRegSP, 0xEF00), 0);
    ASSERT_EQ(s.WriteReg(sim::kRegEA, 0xE100), 0);
    ASSERT_EQ(s.WriteReg(sim::kRegPSW, 0), 0);
    for (uint8_t r = 0; r < 16; r += 2) ASSERT_EQ(s.WriteReg(r + 1, 0xE1), 0);  // every pair points at 0xE1xx
    ASSERT_EQ(step().hit, 1);
  }
  ASSERT_EQ(s.LoadHexFile((folder() + "/program.hex").c_str()), 0);
}

// A wait time paces the run cycle by cycle, a pause of that many milliseconds after each;
// the lock stays free during the pauses. The test lets 100 ms pass on the run's clock.
TEST_F(SivroTest, WaitTimePacesTheRun) {
  platform::ManualWaitClock& paced = useClock(Pauses::kHeld);
  ASSERT_EQ(s.SetWait(20), 0);
  moveTo("IDLE");
  const int64_t before = cycles();
  ASSERT_EQ(s.SimStart(), 0);
  ASSERT_TRUE(paced.PassPausedTime(100ms, [before] { return cycles() - before > 1000; })) << "no pause";
  EXPECT_EQ(s.SetWait(0), 1);  // the run holds no lock in its pause: busy, not a time-out
  EXPECT_EQ(cycles() - before, 6);  // at 0, 20, 40, 60, 80 and 100 ms
  EXPECT_EQ(paced.PausesBegun(), 6u);
  paced.SetPauses(Pauses::kSkipped);
  ASSERT_EQ(s.SimStop(), 0);
  ASSERT_EQ(waitForBreak().hit, 1);
  ASSERT_EQ(s.SetWait(0), 0);
}

TEST_F(SivroTest, TraceAndCycleCounterFollowTheInstructions) {
  for (int i = 0; i < 4; ++i) step();  // MOV, ADD, ST, BL: one record a machine cycle
  uint32_t pointer = 0;
  uint8_t wrapped = 1;
  ASSERT_EQ(s.GetTracePointer(&pointer, &wrapped), 0);
  EXPECT_EQ(pointer, 6u);
  EXPECT_EQ(wrapped, 0);
  TRMEM records[6] = {};
  uint16_t read = 0;
  ASSERT_EQ(s.ReadTraceMemory(0, 6, &read, records), 0);
  ASSERT_EQ(read, 6);
  struct Expected {
    uint32_t instruction;
    uint8_t first;
    uint32_t dataAddress;
    uint8_t data;
  } expected[] = {
      {at("START"), 1, 0, 0},        {at("LOOP"), 1, 0, 0},         {at("LOOP") + 2, 1, 0, 0},
      {at("LOOP") + 2, 0, 0xE000, 1}, {at("LOOP") + 6, 1, 0, 0}, {at("LOOP") + 6, 0, 0, 0},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].instructionAddress, expected[i].instruction);
    EXPECT_EQ(records[i].cycleFlags, expected[i].first);
    EXPECT_EQ(records[i].dataAddress, expected[i].dataAddress);
    EXPECT_EQ(records[i].data, expected[i].data);
  }
  uint32_t found = 0;
  ASSERT_EQ(s.SearchTraceMemory(sim::kSearchNewer, sim::kFieldInstructionAddress, at("LOOP"), 0xFFFFF, 1, &found), 0);
  EXPECT_EQ(found, 1u);
  // The store that just ran is found by its address and by its data.
  ASSERT_EQ(s.SearchTraceMemory(sim::kSearchOlder, sim::kFieldDataAddress, 0xE000, 0xFFFFFF, 1, &found), 0);
  EXPECT_EQ(found, 3u);
  ASSERT_EQ(s.SearchTraceMemory(sim::kSearchOlder, sim::kFieldData, 1, 0xFF, 1, &found), 0);
  EXPECT_EQ(found, 3u);

  int64_t cycles = 0;
  uint8_t overflow = 1;
  ASSERT_EQ(s.GetCycleCounter(&cycles, &overflow), 0);
  EXPECT_GT(cycles, 4);
  const int64_t big = 0x123456789ALL;
  ASSERT_EQ(s.SetCycleCounter(big), 0);
  step();  // MOV R1, R0: one cycle
  ASSERT_EQ(s.GetCycleCounter(&cycles, &overflow), 0);
  EXPECT_EQ(cycles, big + 1);
  uint32_t count = 0;
  ASSERT_EQ(s.GetCount(&count), 0);
  EXPECT_EQ(count, 5u);
  uint8_t mark = 0;
  ASSERT_EQ(s.ReadIEMemory(at("LOOP"), 1, &mark), 0);
  EXPECT_EQ(mark, 1);
}

// Interrupt sources: maskable at index 0 (vector 0x10) and 2 (0x14), non-maskable at
// index 1 (0x12), emulator-type at index 3 (6). Requests at 0xF014, enables at 0xF010.
class SivroInterruptTest : public SivroTest {
 protected:
  void SetUp() override {
    SivroTest::SetUp();
    INTERRUPTTABLE table[4] = {};
    const uint32_t vectors[] = {0x10, 0x12, 0x14, 6};
    for (int i = 0; i < 4; ++i) {
      table[i].vector = vectors[i];
      table[i].requestAddress = 0xF014;
      table[i].requestBit = static_cast<uint8_t>(i);
      table[i].requestMask = static_cast<uint8_t>(1 << i);
      if (i == 0 || i == 2) {
        table[i].enableAddress = 0xF010;
        table[i].enableBit = static_cast<uint8_t>(i);
        table[i].enableMask = static_cast<uint8_t>(1 << i);
      }
    }
    ASSERT_EQ(s.SetInterruptInfo(4, table), 0);
    moveTo("IDLE");
  }
  static void poke(uint32_t address, uint8_t value) { ASSERT_EQ(s.WriteDataMemory(address, 1, &value), 0); }
  static uint8_t peek(uint32_t address) {
    uint8_t value = 0;
    EXPECT_EQ(s.ReadDataMemory(address, 1, &value), 0);
    return value;
  }
};

TEST_F(SivroInterruptTest, RequestsAreAdmittedByLevelAndAccepted) {
  struct Case {
    const char* name;
    uint8_t psw, enable, request;
    const char* handler;  // null: not taken
    uint32_t level;
  } cases[] = {
      {"maskable, MIE 0", 0x00, 0x01, 0x01, nullptr, 0},
      {"maskable, enable clear", 0x08, 0x00, 0x01, nullptr, 0},
      {"maskable, MIE 1", 0x08, 0x01, 0x01, "MI_ISR", 1},
      // A maskable request is refused while ELEVEL is 1: a handler is not interrupted by another.
      {"maskable at ELEVEL 1", 0x09, 0x01, 0x01, nullptr, 1},
      {"non-maskable at ELEVEL 2", 0x02, 0x00, 0x02, "NMI_ISR", 2},
      {"non-maskable at ELEVEL 3", 0x03, 0x00, 0x02, nullptr, 3},
      {"emulator at ELEVEL 3", 0x03, 0x00, 0x08, "EMU_ISR", 3},
      {"lower index first", 0x08, 0x05, 0x05, "MI_ISR", 1},
      {"second maskable", 0x08, 0x04, 0x04, "MI2_ISR", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveTo("IDLE");
    ASSERT_EQ(s.WriteReg(sim::kRegPSW, c.psw), 0);
    poke(0xF010, c.enable);
    poke(0xF014, c.request);
    ASSERT_EQ(s.ClearTracePointer(), 0);
    ASSERT_EQ(step().hit, 1);
    if (!c.handler) {
      EXPECT_EQ(reg(sim::kRegPC), at("IDLE"));
      EXPECT_EQ(peek(0xF014), c.request);  // still requested
      EXPECT_EQ(reg(sim::kRegPSW) & 3, c.level);
      continue;
    }
    EXPECT_EQ(reg(sim::kRegPC), at(c.handler));
    EXPECT_EQ(reg(sim::kRegPSW) & 3, c.level);
    uint32_t records = 0;
    uint8_t wrapped = 0;
    ASSERT_EQ(s.GetTracePointer(&records, &wrapped), 0);
    EXPECT_EQ(records, c.level == 3 ? 4u : 3u);  // the entry's cycles, each an interrupt cycle
    TRMEM entry[4] = {};
    uint16_t read = 0;
    ASSERT_EQ(s.ReadTraceMemory(0, static_cast<uint16_t>(records), &read, entry), 0);
    for (uint16_t i = 0; i < read && i < records; ++i) EXPECT_EQ(entry[i].access, 1) << i;
    EXPECT_EQ(reg(sim::kRegELR1 + c.level - 1), at("IDLE"));
    EXPECT_EQ(reg(sim::kRegEPSW1 + c.level - 1), c.psw);
    EXPECT_EQ(peek(0xF014) & c.request & -c.request, 0);  // its request bit cleared
    poke(0xF014, 0);
  }
}

TEST_F(SivroInterruptTest, OneShotGeneratorRequestsOnceAndSwitchesItselfOff) {
  INTERRUPTSETTING settings[4] = {};
  settings[1].enabled = 1;  // the non-maskable source
  settings[1].oneShotEnabled = 1;
  settings[1].oneShotMode = 1;
  settings[1].oneShotCycles = 10;
  ASSERT_EQ(s.SetInterruptSetting(settings), 0);
  ASSERT_EQ(s.WriteReg(6, 0), 0);
  ASSERT_EQ(s.SimStart(), 0);
  while (reg(6) != 1) std::this_thread::yield();
  ASSERT_EQ(s.SimStop(), 0);
  ASSERT_EQ(waitForBreak().hit, 1);
  EXPECT_EQ(reg(6), 1u);  // NMI_ISR ran
  INTERRUPTSETTING after[4] = {};
  ASSERT_EQ(s.GetInterruptSetting(after), 0);
  EXPECT_EQ(after[1].oneShotEnabled, 0u);
  EXPECT_EQ(after[1].enabled, 0u);
}

TEST_F(SivroInterruptTest, SoftwareInterruptEntersItsVector) {
  moveTo("SOFT");
  ASSERT_EQ(step().hit, 1);
  EXPECT_EQ(reg(sim::kRegPC), at("MI_ISR"));  // SWI #8: the vector at 0x10
  EXPECT_EQ(reg(sim::kRegELR1), at("BACK"));
  EXPECT_EQ(reg(sim::kRegPSW) & 3, 1u);
}

// The halted core is looked at after each pause of the run's clock; the test lets 100 of
// them pass before it requests the interrupt.
TEST_F(SivroInterruptTest, EnabledRequestWakesAHaltedCoreEvenWithMIEClear) {
  static std::atomic<uint32_t> lastStatus;
  lastStatus = 0;
  platform::ManualWaitClock& polls = useClock(Pauses::kHeld);
  ASSERT_EQ(s.SetCallbackFunc([](uint32_t status, uint32_t) { lastStatus = status; }, 0), 0);
  moveTo("SLEEP");
  poke(0xF010, 0x01);
  ASSERT_EQ(s.SimStart(), 0);
  ASSERT_TRUE(polls.PassPausedTime(20ms, [] { return cycles() > 1000000; })) << "the core did not halt";
  EXPECT_EQ(polls.PausesBegun(), 101u);  // the last one ends after the 20 ms
  ASSERT_EQ(lastStatus.load(), 1u);  // halt mode reported, the run goes on
  const uint32_t halted = reg(sim::kRegPC);
  poke(0xF014, 0x01);
  polls.SetPauses(Pauses::kSkipped);
  while (reg(sim::kRegPC) == halted) std::this_thread::yield();
  EXPECT_EQ(reg(sim::kRegPSW) & 3, 0u);  // woken, not interrupted: MIE is 0
  ASSERT_EQ(s.SimStop(), 0);
  ASSERT_EQ(waitForBreak().hit, 1);
  EXPECT_EQ(s.SetCallbackFunc(nullptr, 0), 0);
}

TEST_F(SivroTest, CycleLogMatchesItsGoldenFile) {
  const std::string path = folder() + "/cycle.log";
  ASSERT_EQ(s.LogStart2(path.c_str()), 0);
  moveTo("SLEEP");
  ASSERT_EQ(s.WriteReg(sim::kRegSP, 0xEF00), 0);
  ASSERT_EQ(s.WriteBitDataMemory(0xE001, 3, 1), 0);
  step();
  platform::ManualWaitClock& polls = useClock(Pauses::kHeld);
  ASSERT_EQ(s.SimStart(), 0);
  // The run has come to the halt once it pauses to look at the halted core.
  while (polls.PausesBegun() == 0) std::this_thread::yield();
  ASSERT_EQ(s.SimStop(), 0);
  polls.SetPauses(Pauses::kSkipped);
  ASSERT_EQ(waitForBreak().hit, 1);
  ASSERT_EQ(s.LogStop(), 0);
  expectGolden(path, "cycle.log");
}

TEST_F(SivroTest, CycleLogErrorsReachTheCaller) {
  EXPECT_EQ(s.LogStart2((folder() + "/missing/cycle.log").c_str()), -1);
  ASSERT_EQ(s.LogStart2("/dev/full"), 0);
  for (int i = 0; i < 300; ++i) step();
  EXPECT_EQ(s.LogStop(), -1);
  EXPECT_EQ(s.LogStop(), 0);
}

TEST_F(SivroTest, ApiLogMatchesItsGoldenFile) {
  const std::string path = folder() + "/api.log";
  const uint8_t zeros[0x40] = {};
  ASSERT_EQ(s.WriteDataMemory(0xE000, sizeof zeros, zeros), 0);  // other tests write there
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, 1);
  ::close(file);
  ASSERT_EQ(s.LogStart(), 0);
  ASSERT_EQ(s.SetRomWindowSize(0, 0x3FFF), 0);
  const uint8_t bytes[] = {0x11, 0x22};
  ASSERT_EQ(s.WriteDataMemory(0xE010, 2, bytes), 0);
  ASSERT_EQ(s.SetCallbackFunc(nullptr, 0), 0);
  ASSERT_EQ(s.SetWait(0), 0);
  moveTo("IDLE");
  ASSERT_EQ(s.SimStart(), 0);
  ASSERT_EQ(s.SimStop(), 0);
  waitForBreak();
  ASSERT_EQ(s.LogStop(), 0);
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  expectGolden(path, "api.log");
}

// Runs the exit probe (beside the test program) with `args`; its exit status, or -1 when it
// died of a signal, and what it wrote.
int runExitProbe(const std::vector<std::string>& args, std::string& output) {
  const std::string log = folder() + "/probe.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string program = folder() + "/sivro_exit_probe";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int status = 0;
  const bool spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (spawned) ::waitpid(child, &status, 0);
  output = readAll(log);
  return spawned && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// However a process leaves while the simulated program runs, nothing the run thread uses
// is destroyed under it: each way ends with status 0 and no report from the sanitizers.
TEST_F(SivroTest, LeavingTheProcessDuringARunIsClean) {
  const std::vector<std::vector<std::string>> ways = {
      {"after", "0"}, {"running"}, {"return"}, {"callback"}, {"unload"},
  };
  for (const std::vector<std::string>& way : ways) {
    SCOPED_TRACE(way[0]);
    std::string output;
    EXPECT_EQ(runExitProbe(way, output), 0) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
  }
}

// Another process that uses the simulator: announced on the lock file, it holds the lock
// until it is killed. Its id once it holds the lock; -1 when it could not take it.
pid_t holdLockInAnotherProcess() {
  const std::string lockFile = folder() + "/sivro/DKC_MSECT_MMF_sivro";
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(lockFile.c_str(), O_RDWR);
    struct flock present {};  // announced as a process that uses the simulator
    present.l_type = F_RDLCK;
    present.l_len = 1;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &present) != 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::sleep(30);  // killed long before
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  const bool holds = child > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  if (!holds && child > 0) ::waitpid(child, nullptr, 0);
  return holds ? child : -1;
}

void endProcess(pid_t child) {
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// Another process that uses the simulator and holds the lock makes every call wait
// 3000 ms (on a clock that only the lock's polls move) and return 15; when that process
// dies, the system frees the lock. The lock lives in the user's folder "sivro" of the
// runtime folder.
TEST_F(SivroTest, LockHeldByAnotherProcessTimesOutAndIsFreedByItsDeath) {
  platform::ManualWaitClock& polls = useClock(Pauses::kSkipped);
  const pid_t child = holdLockInAnotherProcess();
  ASSERT_GT(child, 0);
  const int64_t before = polls.NowMs();
  uint32_t count = 0;
  EXPECT_EQ(s.GetCount(&count), 15);
  EXPECT_EQ(polls.NowMs() - before, 3000);
  endProcess(child);
  EXPECT_EQ(s.GetCount(&count), 0);
}

// A break check during a run waits for the lock like any call once the run thread has
// found another process holding it: the run it would report as going stands still.
TEST_F(SivroTest, BreakCheckDuringARunWaitsForAnotherProcessHoldingTheLock) {
  platform::ManualWaitClock& polls = useClock(Pauses::kSkipped);
  moveTo("IDLE");
  ASSERT_EQ(s.SimStart(), 0);
  const pid_t child = holdLockInAnotherProcess();
  ASSERT_GT(child, 0);
  polls.Advance(2ms);  // the run thread's next turn looks for other processes again
  while (polls.NowMs() <= 2) std::this_thread::yield();  // and polls the lock file: its pauses move the clock
  Stop stop;
  uint16_t passes = 0, dataPasses = 0;
  EXPECT_EQ(s.CheckBreakGo(&stop.hit, &stop.first, &stop.second, &stop.status, &passes, &dataPasses), 15);
  EXPECT_EQ(s.CheckBreakStep(&stop.hit, &stop.first, &stop.second, &stop.status), 15);
  endProcess(child);
}

}  // namespace
