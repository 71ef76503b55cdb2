// Runs on the scripted emulators of kinds 5, 7 and 8 with their flash model: the run's
// breakpoints are rearranged and software breakpoints patched into the flash before the
// go, and the code and the list come back at the break; a failure at any step of either
// leaves no flash erased without its content, and the next run finishes the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CallSession.h"
#include "CountingWindow.h"
#include "EmulatorSession.h"
#include "FakeIceMemory.h"
#include "FakeIceRegisters.h"
#include "FakeIceTrace.h"
#include "OnChipSession.h"
#include "frame/MainFrame.h"
#include "shell/VexoProfile.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr uint16_t kFakeCodeKind = 0x3001;
// The program counter at each start, a run-to address and a hardware breakpoint's.
constexpr DWORD kPc = 0x0000, kTo = 0x0040, kHw = 0x0060;

// A session with the program loaded at start-up and the stop at a chosen address.
struct RunSession : OnChipSession {
  explicit RunSession(int kind, const char* program = VEXO_ABS_PROGRAM) : OnChipSession(kind) {
    const std::filesystem::path path = folder.folder / "run.abs";
    std::filesystem::copy_file(program, path, std::filesystem::copy_options::overwrite_existing);
    folder.names.push_back("run.abs");
    makeApp({"/NTD", path.string()});
    if (kind == 5) f.ui.QueueAnswer(IDOK);  // the forced break is agreed to
    EXPECT_TRUE(app->InitInstance()) << testing::PrintToString(boxTexts());
    ice.model<FakeRegisterModel>().pc = 0;
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }
  CPermBrkPointCollection& list() { return *CExecutionCommand::GetPermBrkPoint(); }
  std::map<uint32_t, uint8_t> code() { return ice.model<FakeMemoryModel>().bytes[kFakeCodeKind]; }
  FakeFlashModel& flash() { return ice.model<FakeFlashModel>(); }
  void validBreakpoints(bool valid) {
    app->m_pExecCmd->SetBreakConditionBit(BREAK_POINTS_ENABLED, valid ? 1 : 0).SendBreakConditions();
  }
  void addBreakpoint(DWORD address, DWORD type) {
    const BYTE none[5] = {};
    list().SetAt(CPermBrkPointNode(CCodeAddress(address), none, 2, 1, type));
  }
  void runTo(DWORD address) { CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(address), 1, 1, 1)); }
  // The next run reports running for one poll, then stops at the address.
  void stopAt(DWORD address) {
    FakeRun r;
    r.runningPolls = 1;
    r.stop.pc = address;
    r.stop.breakAddress = address;
    run().script.push_back(r);
  }
  const CPermBrkPointNode* find(DWORD address) {
    for (POSITION pos = list().GetHeadPosition(); pos;) {
      const CPermBrkPointNode& node = list().GetNext(pos);
      if (node.m_Address.GetLinear() == address) return &node;
    }
    return nullptr;
  }
  std::string macro(const std::string& text) { return RunScriptForLog(frame(), f.path("test.mcr"), text); }
  // Polls until the break (a bounded number of ticks).
  void pollToBreak() {
    for (int i = 0; i < 10 && app->m_bRunning; ++i) tick();
  }
};

// Each breakpoint's type by its address.
std::map<DWORD, DWORD> typesByAddress(const CList<CPermBrkPointNode>& list) {
  std::map<DWORD, DWORD> types;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = list.GetNext(pos);
    types[node.m_Address.GetLinear()] = node.m_nType;
  }
  return types;
}

// An even address inside the loaded program whose code word is not 0FFH 0FEH.
DWORD codeAddressIn(const std::map<uint32_t, uint8_t>& code, DWORD from) {
  for (const auto& [address, value] : code)
    if (address >= from && address % 2 == 0 && code.count(address + 1) && !(value == 0xFF && code.at(address + 1) == 0xFE))
      return address;
  return 0;
}

// Every byte erased and not written since is one the program leaves blank: no block
// lost its content.
bool erasedOnlyWhereBlank(const FakeFlashModel& flash, const std::map<uint32_t, uint8_t>& program) {
  return std::all_of(flash.blank.begin(), flash.blank.end(), [&](uint32_t address) {
    auto at = program.find(address);
    return at == program.end() || at->second == 0xFF;
  });
}

}  // namespace

TEST(OnChipRun, ASoftwareBreakpointIsPatchedIntoFlashForTheRunAndTheCodeComesBackAtTheBreak) {
  // The fixture's program, and call.c as a user builds it, with the breakpoint halfway
  // through its code.
  const std::pair<const char*, int> runs[] = {
      {VEXO_ABS_PROGRAM, 5}, {VEXO_ABS_PROGRAM, 8}, {VEXO_CALL_PROGRAM, 5}, {VEXO_CALL_PROGRAM, 8}};
  for (const auto& [file, kind] : runs) {
    SCOPED_TRACE(testing::Message() << file << " kind " << kind);
    RunSession s(kind, file);
    const std::map<uint32_t, uint8_t> program = s.code();
    ASSERT_FALSE(program.empty());
    const DWORD at = codeAddressIn(program, std::max<DWORD>(4, program.rbegin()->first / 2));
    ASSERT_NE(at, 0u);
    s.validBreakpoints(true);
    s.addBreakpoint(at, 0);
    s.flash().erasedBlocks.clear();
    s.stopAt(at);
    s.frame().OnRunExecute();
    ASSERT_TRUE(s.app->m_bRunning);
    EXPECT_FALSE(s.app->m_bBusy);
    // The block of the breakpoint, erased once and written right after.
    EXPECT_EQ(s.flash().erasedBlocks, std::vector<uint32_t>{at / 0x2000 * 0x2000});
    EXPECT_TRUE(s.flash().overwrites.empty());
    EXPECT_TRUE(erasedOnlyWhereBlank(s.flash(), program));
    EXPECT_EQ(s.code()[at], 0xFF);
    EXPECT_EQ(s.code()[at + 1], 0xFE);
    const CPermBrkPointNode* node = s.find(at);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_abTargetNumber[0], program.at(at)) << "the code word is saved in the record";
    EXPECT_EQ(node->m_abTargetNumber[1], program.at(at + 1));
    EXPECT_TRUE(s.frame().m_bBlockPatched[0]);
    s.pollToBreak();
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_EQ(s.code(), program) << "the code memory is the loaded program again";
    EXPECT_TRUE(s.flash().overwrites.empty());
    EXPECT_TRUE(erasedOnlyWhereBlank(s.flash(), program));
    EXPECT_FALSE(s.frame().m_bBlockPatched[0]);
    node = s.find(at);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_nType, 0u);
    EXPECT_TRUE(node->IsEnabled());
    EXPECT_EQ(s.list().GetCount(), 1);
    // No timer of the run is left: nothing fires however long the session waits.
    s.f.ui.WaitMs(1000);
    EXPECT_EQ(AfxRunDueTimers(), 0);
  }
}

// Step over a call of call.c: the software breakpoint at the call's target is in the
// flash while the step runs, as for a run, and the code is back once the step has ended.
TEST(OnChipRun, AStepOverACallPatchesTheBreakpointsForThatStep) {
  for (int kind : {5, 8}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    RunSession s(kind, VEXO_CALL_PROGRAM);
    const std::map<uint32_t, uint8_t> program = s.code();
    // The first two-word call of the program (BL seg:offset) and where it goes.
    DWORD call = 0, target = 0;
    for (const auto& [address, low] : program) {
      if (address % 2 || !program.count(address + 3) || (low & 0x0F) != 0x01 || (program.at(address + 1) & 0xF0) != 0xF0)
        continue;
      call = address;
      target = DWORD{program.at(address + 1) & 0x0Fu} << 16 | program.at(address + 3) << 8 | program.at(address + 2);
      break;
    }
    ASSERT_NE(target, 0u);
    s.ice.model<FakeRegisterModel>().pc = call;
    s.validBreakpoints(true);
    s.addBreakpoint(target, 0);
    s.stopAt(target);
    s.frame().OnRunStepOver();
    ASSERT_TRUE(s.app->m_bStepping);
    EXPECT_EQ(s.code()[target], 0xFF);
    EXPECT_EQ(s.code()[target + 1], 0xFE);
    for (int i = 0; i < 10 && s.app->m_bStepping; ++i) s.tick();
    EXPECT_FALSE(s.app->m_bStepping);
    EXPECT_EQ(s.code(), program) << "the code memory is the loaded program again";
    EXPECT_FALSE(s.frame().m_bBlockPatched[0]);
    const CPermBrkPointNode* node = s.find(target);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_nType, 0u);
    EXPECT_EQ(s.list().GetCount(), 1);
  }
}

TEST(OnChipRun, TheRunRearrangesTheBreakpointsAndTheBreakUndoesIt) {
  // A software breakpoint at the program counter, a run-to address without a breakpoint,
  // one holding a software breakpoint, and breakpoints not valid with a hardware one.
  struct Case {
    const char* name;
    bool valid;
    std::function<void(RunSession&)> arrange;
    std::function<void(RunSession&)> duringRun;
    std::function<void(RunSession&)> afterBreak;
  } cases[] = {
      {"software breakpoint at the start", true, [](RunSession& s) { s.addBreakpoint(kPc, 0); },
       [](RunSession& s) {
         EXPECT_EQ(s.find(kPc)->m_nType, 1u) << "hardware for this run";
         EXPECT_TRUE(s.frame().m_bExitNode1);
         EXPECT_EQ(s.frame().m_ExitNode1.m_Address.GetLinear(), kPc);
         EXPECT_TRUE(s.flash().erasedBlocks.empty()) << "no block patched for it";
       },
       [](RunSession& s) {
         EXPECT_EQ(s.find(kPc)->m_nType, 0u);
         EXPECT_FALSE(s.frame().m_bExitNode1);
       }},
      {"run-to address without a breakpoint", true, [](RunSession& s) { s.runTo(kTo); },
       [](RunSession& s) {
         const CPermBrkPointNode* record3 = s.find(kTo);
         ASSERT_NE(record3, nullptr);
         EXPECT_EQ(record3->m_nType, 1u);
         EXPECT_EQ(record3->m_wSize, 2);
         EXPECT_EQ(s.frame().m_ExitNode3.m_abTargetNumber[0], 0xFF);
         EXPECT_EQ(s.frame().m_ExitNode3.m_abTargetNumber[1], 0xFE);
         EXPECT_FALSE(s.frame().m_bExitNode2Erase);
       },
       [](RunSession& s) { EXPECT_EQ(s.find(kTo), nullptr) << "record 3 removed"; }},
      {"run-to address on a software breakpoint", true,
       [](RunSession& s) {
         s.addBreakpoint(kTo, 0);
         s.runTo(kTo);
       },
       [](RunSession& s) {
         EXPECT_EQ(s.find(kTo)->m_nType, 1u);
         EXPECT_TRUE(s.frame().m_bExitNode2Erase);
         EXPECT_TRUE(s.frame().m_bExitNode2);
         EXPECT_EQ(s.list().GetCount(), 1) << "record 3 not added";
       },
       [](RunSession& s) {
         EXPECT_EQ(s.find(kTo)->m_nType, 0u);
         EXPECT_FALSE(s.frame().m_bExitNode2Erase);
         EXPECT_FALSE(s.frame().m_bExitNode2);
       }},
      {"breakpoints not valid, with a run-to address", false,
       [](RunSession& s) {
         s.addBreakpoint(kHw, 1);
         s.addBreakpoint(kHw + 2, 1);
         s.runTo(kTo);
       },
       [](RunSession& s) {
         EXPECT_EQ(s.find(kHw)->m_nType, 0u) << "the first hardware breakpoint made software";
         EXPECT_EQ(s.find(kHw + 2)->m_nType, 1u) << "only the first";
         EXPECT_TRUE(s.frame().m_bExitNode1);
         EXPECT_TRUE(s.flash().erasedBlocks.empty());
       },
       [](RunSession& s) {
         EXPECT_EQ(s.find(kHw)->m_nType, 1u);
         EXPECT_EQ(s.find(kTo), nullptr);
         EXPECT_FALSE(s.frame().m_bExitNode1);
       }},
      {"breakpoints not valid, no run-to address", false, [](RunSession& s) { s.addBreakpoint(kHw, 1); },
       [](RunSession& s) {
         EXPECT_EQ(s.countOf(kFakeBrkSet), 0) << "nothing sent";
         EXPECT_EQ(s.find(kHw)->m_nType, 1u);
         EXPECT_EQ(s.countOf(kFakeMemRd), 0) << "no block read";
       },
       [](RunSession&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSession s(5);
    s.validBreakpoints(c.valid);
    c.arrange(s);
    s.flash().erasedBlocks.clear();
    s.ice.clearCounts();
    s.stopAt(kTo);
    s.frame().OnRunExecute();
    ASSERT_TRUE(s.app->m_bRunning);
    c.duringRun(s);
    s.pollToBreak();
    ASSERT_FALSE(s.app->m_bRunning);
    EXPECT_TRUE(CExecutionCommand::GetTmpBrkPointCollection()->IsEmpty());
    c.afterBreak(s);
  }
}

// One failure at each step of a run with a software breakpoint in flash: the breakpoint
// transfer, the block reads, erases and writes of the patch, the go and those of the
// restoration at the break. Whatever fails, the run state ends clear, and one more run to
// its break leaves the code memory as loaded, with no block erased and not written.
TEST(OnChipRun, AFailureAtAnyStepIsFinishedByTheNextRun) {
  const std::vector<uint16_t> steps = {kFakeBrkSet, kFakeMemRd, kFakeBlockErs, kFakeMemWr, kFakeGo};
  RunSession s(5);
  const std::map<uint32_t, uint8_t> program = s.code();
  const DWORD at = codeAddressIn(program, 4);
  s.validBreakpoints(true);
  s.addBreakpoint(at, 0);
  auto runToBreak = [&] {
    s.stopAt(at);
    s.frame().OnRunExecute();
    s.pollToBreak();
  };
  s.ice.clearCounts();
  runToBreak();
  int total = 0;
  for (uint16_t code : steps) total += s.countOf(code);
  ASSERT_GT(total, 5);
  int abandoned = 0, unrestored = 0;
  for (int skip = 0; skip < total; ++skip) {
    SCOPED_TRACE(skip);
    s.ice.clearCounts();
    const std::size_t boxesBefore = s.boxTexts().size();
    s.ice.failAfter(steps, skip, FakeFault::statusWord(0x0004));
    s.stopAt(at);
    s.frame().OnRunExecute();
    const bool started = s.app->m_bRunning;
    abandoned += !started;
    EXPECT_FALSE(s.app->m_bBusy);
    EXPECT_FALSE(s.app->m_bRunStarting);
    s.pollToBreak();
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_FALSE(s.app->m_bBusy);
    EXPECT_TRUE(erasedOnlyWhereBlank(s.flash(), program) || s.frame().m_bBlockWriteOwed[0])
        << "an erased block's content is still held for the next try";
    if (started && s.code() != program) {
      ++unrestored;
      const auto boxes = s.boxTexts();
      EXPECT_TRUE(std::any_of(boxes.begin() + boxesBefore, boxes.end(),
                              [](const std::string& t) { return t.find("segment 0") != std::string::npos; }))
          << testing::PrintToString(boxes);
      EXPECT_TRUE(s.frame().m_bBlockPatched[0]) << "the block stays marked";
    }
    s.run().script.clear();  // a go that failed left its stop unused
    runToBreak();
    EXPECT_EQ(s.code(), program);
    EXPECT_TRUE(erasedOnlyWhereBlank(s.flash(), program));
    EXPECT_TRUE(s.flash().overwrites.empty());
    EXPECT_FALSE(s.frame().m_bBlockPatched[0]);
  }
  EXPECT_GT(abandoned, 0) << "the walk reached the preparation";
  EXPECT_GT(unrestored, 0) << "the walk reached the restoration";
}

// A close while the emulator runs keeps the run's breakpoint changes in the profile; a
// frame of the next start takes the records and the flags back from it.
TEST(OnChipRun, TheExitTrapOfARunningCloseComesBackAfterTheResumedRunsProjectRead) {
  RunSession s(5);
  s.validBreakpoints(true);
  s.addBreakpoint(0x0000, 0);
  s.addBreakpoint(0x0040, 0);
  s.runTo(0x0040);
  s.stopAt(0x0040);
  s.frame().OnRunExecute();
  ASSERT_TRUE(s.app->m_bRunning);
  s.run().pollsLeft = 1000;
  const ExitTraps kept = s.frame().GetExitTraps();
  EXPECT_TRUE(kept.node1Flag);
  EXPECT_TRUE(kept.node2Flag);
  EXPECT_TRUE(kept.node2EraseFlag);
  s.f.ui.QueueAnswer(IDOK);
  s.frame().SendMessage(WM_CLOSE);
  AfxPumpPostedMessages();
  const std::string profile = s.profile();
  for (const char* key : {"exitNode1Flag=1", "exitNode2Flag=1", "exitNode2EraseFlag=1", "exitNode3EmuInstruction0=255",
                          "exitNode3EmuOffset=64", "exitNode1EmuBreakPointType=1"})
    EXPECT_NE(profile.find(key), std::string::npos) << key << "\n" << profile;
  CMainFrame next;
  next.RestoreExitTrapsFromProfile();
  const ExitTraps back = next.GetExitTraps();
  EXPECT_EQ(back.node1Flag, kept.node1Flag);
  EXPECT_EQ(back.node1.offset, kept.node1.offset);
  EXPECT_EQ(back.node1.breakPointType, kept.node1.breakPointType);
  EXPECT_EQ(back.node2Flag, kept.node2Flag);
  EXPECT_EQ(back.node2.offset, kept.node2.offset);
  EXPECT_EQ(back.node2EraseFlag, kept.node2EraseFlag);
  EXPECT_EQ(back.node3.offset, kept.node3.offset);
  EXPECT_EQ(back.node3.size, kept.node3.size);
}

// Kinds 7 and 8 take the trace-mode counts over at the break: each list keeps its first
// node, with the count the emulator reports or its preset when that is 0.
TEST(OnChipRun, TheBreakOfTheNewerEmulatorsKeepsOneTraceModeNodeWithTheReportedCounts) {
  struct Case {
    int kind;
    uint16_t reported[2];
    DWORD addressCount, conditionCount;
  } cases[] = {{8, {7, 9}, 7, 9}, {7, {0, 0}, 3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RunSession s(c.kind);
    CTmpBrkPointCollection& addresses = *CExecutionCommand::GetTraceModeAddressList();
    CTraceModeStatusCollection& conditions = *CExecutionCommand::GetTraceModeConditionList();
    addresses.RemoveAll();
    conditions.RemoveAll();
    addresses.AddTail(CTmpBrkPointNode(CCodeAddress(kTo), 3, 1, 1));
    addresses.AddTail(CTmpBrkPointNode(CCodeAddress(kHw), 4, 1, 1));
    CTraceModeStatusNode condition;
    condition.m_dwMatchCount = 5;
    conditions.AddTail(condition);
    conditions.AddTail(condition);
    s.ice.model<FakeTraceModel>().modeValues[0] = c.reported[0];
    s.ice.model<FakeTraceModel>().modeValues[1] = c.reported[1];
    s.stopAt(kTo);
    s.frame().OnRunExecute();
    ASSERT_TRUE(s.app->m_bRunning);
    s.pollToBreak();
    ASSERT_EQ(addresses.GetCount(), 1);
    EXPECT_EQ(addresses.GetHead().m_Address.GetLinear(), kTo);
    EXPECT_EQ(addresses.GetHead().m_dwCountValue, c.addressCount);
    ASSERT_EQ(conditions.GetCount(), 1);
    EXPECT_EQ(conditions.GetHead().m_dwCountValue, c.conditionCount);
    addresses.RemoveAll();
    conditions.RemoveAll();
  }
}

// The emulator holds a given number of hardware breakpoints, and a run adds its own to the
// user's: the one at the start and the run-to address. What the emulator refuses (the
// scripted one answers 6011H past the limit) is never sent; a software breakpoint at the
// run-to address stays software, patched; a run that needs more is refused, with the list
// as the user left it.
TEST(OnChipRun, ARunNeverSendsMoreHardwareBreakpointsThanTheEmulatorHolds) {
  struct Breakpoint {
    DWORD address, type;
  };
  struct Case {
    const char* name;
    int limit;
    bool valid;
    std::vector<Breakpoint> breakpoints;
    bool runTo;
    bool starts;
    std::size_t sent;    // hardware breakpoints the emulator holds for the run
    DWORD patched;       // a breakpoint patched into the flash for the run, or none (1)
  } cases[] = {
      {"the start's software breakpoint fits", 2, true, {{kHw, 1}, {kPc, 0}}, false, true, 2, 1},
      {"the start's software breakpoint needs one more", 1, true, {{kHw, 1}, {kPc, 0}}, false, false, 0, 1},
      {"a software breakpoint at the run-to address stays software", 2, true, {{kHw, 1}, {kPc, 0}, {kTo, 0}}, true,
       true, 2, kTo},
      {"the run-to address needs one more", 2, true, {{kHw, 1}, {kPc, 0}}, true, false, 0, 1},
      {"the user's own are too many", 1, true, {{kHw, 1}, {kHw + 2, 1}}, false, false, 0, 1},
      {"no limit known", 0, true, {{kHw, 1}, {kPc, 0}}, true, true, 3, 1},
      {"breakpoints not valid: the run-to address takes the first one's place", 1, false, {{kHw, 1}}, true, true, 1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSession s(5);
    s.app->m_nHwBreakLimit = c.limit;
    s.ice.model<FakeTargetListModel>().breakLimit = static_cast<std::size_t>(c.limit);
    s.validBreakpoints(c.valid);
    for (const Breakpoint& b : c.breakpoints) s.addBreakpoint(b.address, b.type);
    if (c.runTo) s.runTo(kTo);
    const std::map<DWORD, DWORD> before = typesByAddress(s.list());
    const std::map<uint32_t, uint8_t> program = s.code();
    const ExitTraps traps = s.frame().GetExitTraps();
    s.ice.clearCounts();
    s.stopAt(kTo);
    const std::size_t boxesBefore = s.boxTexts().size();
    s.frame().OnRunExecute();
    std::vector<std::string> boxes = s.boxTexts();
    boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore));
    EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(),
                             [](const std::string& t) { return t.find("6011H") != std::string::npos; }))
        << testing::PrintToString(boxes);
    EXPECT_EQ(s.app->m_bRunning != 0, c.starts);
    EXPECT_FALSE(s.app->m_bBusy);
    if (!c.starts) {
      EXPECT_EQ(boxes, std::vector<std::string>{"Number of the hardware breakpoint exceeds the limit."});
      EXPECT_EQ(s.countOf(kFakeBrkSet) + s.countOf(kFakeMemRd) + s.countOf(kFakeGo), 0) << "nothing sent or patched";
      EXPECT_EQ(typesByAddress(s.list()), before);
      EXPECT_EQ(s.list().GetCount(), static_cast<int>(before.size())) << "no record of the run is left";
      EXPECT_EQ(s.frame().GetExitTraps().node1Flag, traps.node1Flag);
      EXPECT_EQ(s.frame().GetExitTraps().node2EraseFlag, traps.node2EraseFlag);
      s.run().script.clear();
      continue;
    }
    EXPECT_EQ(s.ice.model<FakeTargetListModel>().breaks.size(), c.sent);
    if (c.patched != 1) {
      EXPECT_EQ(s.code()[c.patched], 0xFF);
      EXPECT_EQ(s.code()[c.patched + 1], 0xFE);
    }
    s.pollToBreak();
    ASSERT_FALSE(s.app->m_bRunning);
    EXPECT_EQ(typesByAddress(s.list()), before) << "the break gives every breakpoint its type back";
    EXPECT_EQ(s.code(), program);
  }
}

// A start that does not run keeps nothing of its run in the list: neither the start's
// breakpoint made hardware nor the run-to address's record, which the next run would
// take for the user's own and keep for good.
TEST(OnChipRun, AStartThatDoesNotRunLeavesTheUsersListForTheNextRun) {
  const uint16_t failing[] = {kFakeBrkSet, kFakeMemWr, kFakeGo};
  for (uint16_t code : failing) {
    SCOPED_TRACE(code);
    RunSession s(5);
    s.validBreakpoints(true);
    const DWORD patched = codeAddressIn(s.code(), 4);
    for (DWORD address : {kPc, patched}) s.addBreakpoint(address, 0);
    s.addBreakpoint(kHw, 1);
    const std::map<DWORD, DWORD> user = typesByAddress(s.list());
    s.runTo(kTo);
    s.ice.fail(code, FakeFault::statusWord(0x0004));
    s.frame().OnRunExecute();
    ASSERT_FALSE(s.app->m_bRunning);
    EXPECT_EQ(typesByAddress(s.list()), user);
    s.run().script.clear();
    s.stopAt(kTo);
    s.frame().OnRunExecute();
    ASSERT_TRUE(s.app->m_bRunning);
    s.pollToBreak();
    EXPECT_EQ(typesByAddress(s.list()), user) << "the run-to address left no breakpoint";
  }
}

// Reset and run on kinds 5, 7 and 8 hands the start to their Execute; when that ends before
// the run (a refused breakpoint set) or the target does not report running, the windows
// are usable again and nothing is left running, armed or busy.
TEST(OnChipRun, ResetAndRunThatDoesNotStartLeavesTheWindowsEnabledAndNothingArmed) {
  struct Case {
    const char* name;
    uint16_t failing;
  } ways[] = {{"the breakpoint set is refused", kFakeBrkSet}, {"the target does not report running", kFakeGo}};
  for (int kind : {5, 7, 8})
    for (const Case& way : ways) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << way.name);
      RunSession s(kind);
      CountingWindow window(*s.app, g_pDataTemplate);
      s.validBreakpoints(true);
      s.addBreakpoint(kHw, 1);
      s.ice.clearCounts();
      s.ice.fail(way.failing, FakeFault::statusWord(0x0004));
      s.frame().OnRunResetAndRun();
      EXPECT_EQ(s.countOf(kFakeReset), 1) << "the reset is sent first";
      EXPECT_EQ(s.countOf(kFakeGo), way.failing == kFakeGo ? 1 : 0);
      EXPECT_FALSE(s.app->m_bRunning);
      EXPECT_FALSE(s.app->m_bBusy);
      EXPECT_FALSE(s.app->m_bRunStarting);
      EXPECT_TRUE(window.frame().IsWindowEnabled());
      s.f.ui.WaitMs(1000);
      EXPECT_EQ(AfxRunDueTimers(), 0) << "no timer armed";
    }
}

// The whole road of a run the debugger is closed in: the close writes the exit trap and
// the project with the list as the run rearranged it. The next start of kinds 7 and 8
// resumes polling and reads the project and the exit trap at the first break; kind 5's
// start forces a break, and start-up reads them at once. Either way the list comes back
// as the user had set it, without the run's own record, and the flash as loaded.
TEST(OnChipRun, TheStartAfterARunningCloseUndoesTheClosedRunsChanges) {
  struct Case {
    const char* name;
    std::vector<std::pair<DWORD, DWORD>> breakpoints;  // address, type
  } cases[] = {
      {"the start's and the run-to address's software breakpoints made hardware", {{kPc, 0}, {kTo, 0}}},
      {"the run-to address's own record", {{kPc, 0}, {kHw, 1}}},
  };
  for (int kind : {5, 7, 8})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
      RunSession s(kind);
      s.folder.names.push_back("default.pnq");
      s.validBreakpoints(true);
      for (const auto& [address, type] : c.breakpoints) s.addBreakpoint(address, type);
      // And one the run patches into the flash, which the close leaves there.
      const std::map<uint32_t, uint8_t> program = s.code();
      const DWORD patched = codeAddressIn(program, 4);
      s.addBreakpoint(patched, 0);
      const std::map<DWORD, DWORD> user = typesByAddress(s.list());
      s.runTo(kTo);
      FakeRun longRun;
      longRun.runningPolls = 1000;
      longRun.stop.pc = kTo;
      s.run().script.push_back(longRun);
      s.frame().OnRunExecute();
      ASSERT_TRUE(s.app->m_bRunning);
      const CList<CPermBrkPointNode> kept = s.list();
      ASSERT_NE(typesByAddress(kept), user) << "the run rearranged the list";
      ASSERT_NE(s.code(), program) << "the run patched the flash";
      s.f.ui.QueueAnswer(IDOK);  // "Terminate Vexo debugger?"
      s.frame().SendMessage(WM_CLOSE);
      AfxPumpPostedMessages();
      ASSERT_NE(s.profile().find("exitOnEmulation=1"), std::string::npos) << s.profile();
      ASSERT_TRUE(s.run().running) << "left running";

      s.end();
      s.makeApp({"/NTD"});
      if (kind == 5) s.f.ui.QueueAnswer(IDOK);  // the forced break is agreed to
      ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
      if (kind != 5) {
        ASSERT_TRUE(s.app->m_bRunning) << "the run is resumed";
        EXPECT_TRUE(s.app->m_bProjectReadPending);
        // The list the project keeps, as its reading will bring it.
        s.list().AddTail(kept);
        s.run().pollsLeft = 0;
        s.tick();
      }
      ASSERT_FALSE(s.app->m_bRunning);
      EXPECT_FALSE(s.app->m_bProjectReadPending);
      EXPECT_TRUE(s.app->m_bProjectCurrent) << "the project was read";
      const std::map<DWORD, DWORD> back = typesByAddress(s.list());
      // Kind 5's list is the project's own; until the project carries breakpoints it is
      // empty, and then it must be the user's.
      if (kind != 5 || !back.empty()) {
        EXPECT_EQ(back, user);
        EXPECT_EQ(s.code(), program) << "the closed run's patch is undone";
        EXPECT_TRUE(s.flash().overwrites.empty());
      }
      const ExitTraps traps = s.frame().GetExitTraps();
      EXPECT_FALSE(traps.node1Flag);
      EXPECT_FALSE(traps.node2Flag);
      EXPECT_FALSE(traps.node2EraseFlag);
    }
}

namespace {

// A function of call.c, where its linker map puts it.
DWORD callFunction(const char* name) {
  std::ifstream in(std::filesystem::path(VEXO_CALL_PROGRAM).replace_extension(".map"));
  return MappedCodeAddress(std::string(std::istreambuf_iterator<char>(in), {}), name);
}

std::ptrdiff_t firstIndexOf(const std::vector<std::string>& trail, const std::string& name) {
  for (std::size_t i = 0; i < trail.size(); ++i)
    if (trail[i].rfind(name, 0) == 0) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

}  // namespace

// G in a script on kinds 5 and 8 with call.c loaded and a software breakpoint on weigh:
// the hardware breakpoints go to the emulator first, the break pattern is in the flash at
// weigh while the program runs, and the script goes on once the break has put the code
// back.
TEST(OnChipMacroGo, TheSoftwareBreakpointIsInTheFlashWhileTheScriptWaits) {
  for (int kind : {5, 8}) {
    SCOPED_TRACE(kind);
    RunSession s(kind, VEXO_CALL_PROGRAM);
    const std::map<uint32_t, uint8_t> program = s.code();
    const DWORD weigh = callFunction("_weigh");
    ASSERT_TRUE(program.count(weigh + 1)) << std::hex << weigh;
    s.validBreakpoints(true);
    s.addBreakpoint(weigh, 0);
    s.addBreakpoint(kHw, 1);
    s.ice.clearCounts();
    s.stopAt(weigh);
    std::vector<uint8_t> during;
    DuringWait look(1, [&] { during = {s.code()[weigh], s.code()[weigh + 1]}; });
    EXPECT_EQ(s.macro("G\n"), "\n> G");
    EXPECT_EQ(during, (std::vector<uint8_t>{0xFF, 0xFE}));
    const std::vector<std::string> trail = s.ice.trail();
    EXPECT_GE(firstIndexOf(trail, "brk_set"), 0);
    EXPECT_LT(firstIndexOf(trail, "brk_set"), firstIndexOf(trail, "block_ers")) << testing::PrintToString(trail);
    EXPECT_FALSE(s.app->m_bRunning);
    EXPECT_FALSE(s.app->m_bBusy);
    EXPECT_EQ(s.code(), program) << "the program's words are back after the break";
    EXPECT_TRUE(s.flash().overwrites.empty());
    EXPECT_TRUE(erasedOnlyWhereBlank(s.flash(), program));
    EXPECT_EQ(s.find(weigh)->m_nType, 0u);
    EXPECT_EQ(s.find(kHw)->m_nType, 1u);
  }
}

TEST(OnChipMacroGo, TheRunsBreakpointsByCase) {
  struct Case {
    const char* name;
    bool valid;
    std::function<std::vector<DWORD>(RunSession&, DWORD weigh)> arrange;  // the software breakpoints
    std::function<void(RunSession&, const std::vector<DWORD>&)> duringRun;
  } cases[] = {
      {"a software breakpoint at the program counter goes as hardware", true,
       [](RunSession&, DWORD) { return std::vector<DWORD>{kPc}; },
       [](RunSession& s, const std::vector<DWORD>&) {
         EXPECT_EQ(s.find(kPc)->m_nType, 1u);
         EXPECT_EQ(s.countOf(kFakeBrkSet), 1);
         EXPECT_TRUE(s.flash().erasedBlocks.empty()) << "not patched";
       }},
      {"two in one block are patched with one read and one write", true,
       [](RunSession& s, DWORD weigh) { return std::vector<DWORD>{weigh, codeAddressIn(s.code(), weigh + 4)}; },
       [](RunSession& s, const std::vector<DWORD>& at) {
         ASSERT_EQ(at[0] / 0x2000, at[1] / 0x2000);
         EXPECT_EQ(s.flash().erasedBlocks, std::vector<uint32_t>{at[0] / 0x2000 * 0x2000});
         EXPECT_EQ(s.countOf(kFakeBlockErs), 1);
         for (DWORD a : at) EXPECT_EQ(s.code()[a], 0xFF) << std::hex << a;
       }},
      {"breakpoints not valid: nothing sent or patched", false,
       [](RunSession& s, DWORD weigh) {
         s.addBreakpoint(kHw, 1);
         s.ice.model<FakeMemoryModel>().reads.clear();
         return std::vector<DWORD>{weigh};
       },
       [](RunSession& s, const std::vector<DWORD>&) {
         EXPECT_EQ(s.countOf(kFakeBrkSet), 0);
         // Kind 8 reads its real-time RAM area before the run; no code is read.
         for (const FakeMemoryReadRequest& read : s.ice.model<FakeMemoryModel>().reads)
           EXPECT_EQ(read.kind, 0x3011) << std::hex << read.address;
         EXPECT_TRUE(s.flash().erasedBlocks.empty());
       }},
      {"the reserved top of the last block is never patched", true,
       [](RunSession& s, DWORD) { return std::vector<DWORD>{(s.app->m_dwFlashEnd - 0x100) & ~1u}; },
       [](RunSession& s, const std::vector<DWORD>& at) {
         std::map<uint32_t, uint8_t> code = s.code();
         EXPECT_FALSE(code[at[0]] == 0xFF && code[at[0] + 1] == 0xFE);
         EXPECT_TRUE(s.flash().overwrites.empty());
       }},
  };
  for (int kind : {5, 8}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
      RunSession s(kind, VEXO_CALL_PROGRAM);
      const std::map<uint32_t, uint8_t> program = s.code();
      s.validBreakpoints(c.valid);
      const std::vector<DWORD> software = c.arrange(s, callFunction("_weigh"));
      for (DWORD a : software) s.addBreakpoint(a, 0);
      s.flash().erasedBlocks.clear();
      s.ice.clearCounts();
      s.stopAt(software[0]);
      bool ran = false;
      DuringWait look(1, [&] {
        ran = s.app->m_bRunning;
        c.duringRun(s, software);
      });
      s.macro("G\n");
      EXPECT_TRUE(ran);
      EXPECT_FALSE(s.app->m_bRunning);
      EXPECT_EQ(s.code(), program);
      for (DWORD a : software) EXPECT_EQ(s.find(a)->m_nType, 0u) << std::hex << a;
      EXPECT_FALSE(s.frame().m_bExitNode1);
    }
  }
}

// A start that fails after the parameters ends the command at once: nothing waits, and the
// break conditions and the run's records are as before.
TEST(OnChipMacroGo, AFailedStartEndsTheCommandWithTheStateAsBefore) {
  struct Case {
    const char* name;
    uint16_t failing;
  } cases[] = {{"the breakpoint set", kFakeBrkSet}, {"the block read", kFakeMemRd}, {"the go", kFakeGo}};
  for (int kind : {5, 8}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ": " << c.name);
      RunSession s(kind, VEXO_CALL_PROGRAM);
      s.validBreakpoints(true);
      s.addBreakpoint(kPc, 0);
      s.addBreakpoint(callFunction("_weigh"), 0);
      const DWORD modeBefore = s.app->m_pExecCmd->m_nBreakMode;
      s.ice.fail(c.failing, FakeFault::statusWord(0x0004), 100);
      s.stopAt(kTo);
      s.macro("G , 40H\n");
      EXPECT_FALSE(s.app->m_bRunning);
      EXPECT_FALSE(s.app->m_bBusy);
      EXPECT_EQ(s.app->m_pExecCmd->m_nBreakMode, modeBefore);
      EXPECT_FALSE(s.frame().m_bExitNode1);
      EXPECT_EQ(s.find(kPc)->m_nType, 0u);
      EXPECT_FALSE(s.app->m_bRunLimit);
    }
  }
}
