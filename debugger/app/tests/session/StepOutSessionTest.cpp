// Step out on the simulator with call.c: from a function that keeps its return address
// in LR (weigh), and from one that pushes it (pair, whose multiplication calls a run-time
// routine), before its outermost block (LR still holds it) and inside it (the stack
// frame). Each stops on the instruction after the call in main; main itself is never
// left. The register forms of the large model and of the exception levels are read off
// the simulator's registers and memory.
#include "CallSession.h"
#include "frame/StepOutRule.h"
#include "quarn/QuarnJ5.h"
#include "target/DataMemoryAccess.h"
#include "target/SfrMemoryAccess.h"

namespace {

constexpr UINT kStepIn = 32807, kStepOut = 32808, kReset = 32799;

}  // namespace

TEST(StepOutSession, StopsAfterTheCallWhereverTheReturnAddressIs) {
  CallSession s;
  const DWORD main = s.mapped("_main"), weigh = s.mapped("_weigh"), pair = s.mapped("_pair");
  EXPECT_FALSE(s.enabled(kStepOut)) << "the start-up code is no C function";

  const auto [callWeigh, afterWeigh] = s.callIn(main, "_weigh");
  s.runTo(callWeigh);
  EXPECT_FALSE(s.enabled(kStepOut)) << "main";
  s.command(kStepIn);
  EXPECT_EQ(s.pc(), weigh);
  EXPECT_EQ(s.frame().GetFunctionAttributes(weigh), 0x82) << "Step out applies; no return address in the frame";
  ASSERT_TRUE(s.enabled(kStepOut));
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), afterWeigh);
  EXPECT_TRUE(CExecutionCommand::GetTmpBrkPointCollection()->IsEmpty()) << "the run-to point went at the break";

  // pair at its first instruction: the return address is still in LR.
  const auto [callPair, afterPair] = s.callIn(main, "_pair");
  s.runTo(pair);
  EXPECT_EQ(s.frame().GetFunctionAttributes(pair) & 0x81, 0x81);
  ASSERT_TRUE(s.enabled(kStepOut));
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), afterPair);

  // Again, from the first line of its outermost block, where the frame holds it.
  s.command(kReset);
  const funcBlkInfo* record = s.app->m_DbgInfo.getFuncInfo(pair);
  ASSERT_NE(record, nullptr);
  blockInfo outermost;
  ASSERT_TRUE(record->blocks.Lookup(2, outermost));
  s.runTo(outermost.startAdr);
  ASSERT_TRUE(s.enabled(kStepOut));
  EXPECT_EQ(s.frame().GetLinkReturnAddress(), afterPair) << "LR was pushed and still holds it here";
  s.app->m_pRegisterCmd->SetLR(RegLR(0x0100));
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), afterPair) << "from the frame, whatever LR holds";
  (void)callPair;
}

// An interrupt taken while main waits at its first instruction enters tick (vector 0AH,
// no enable flag: level 2). At tick's first instruction ELR2 holds the interrupted
// instruction; Step out stops there, and not in main once back.
TEST(StepOutSession, FromAnInterruptFunctionStopsOnTheInterruptedInstruction) {
  CallSession s(VEXO_TICK_PROGRAM);
  const DWORD main = s.mapped("_main"), tick = s.mapped("_tick");
  s.runTo(main);
  EXPECT_FALSE(s.enabled(kStepOut)) << "main";
  const INTERRUPTTABLE* source = nullptr;
  for (int i = 0; i < s.app->m_nInterruptFactors; ++i)
    if (s.app->m_InterruptTable[i].vector == 0x0A) source = &s.app->m_InterruptTable[i];
  ASSERT_NE(source, nullptr) << "the device file's source of vector 0AH";
  ASSERT_EQ(source->enableAddress, 0u);
  s.app->m_pSfrMem->Seek(CDataAddress(source->requestAddress)).WriteByte(CByteCell(source->requestMask, 0));
  ASSERT_TRUE(s.app->m_pSfrMem->IsOk());
  s.runTo(tick);
  EXPECT_EQ(s.frame().GetFunctionAttributes(tick) & FUNC_ATTR_EXCEPTION_RETURN, FUNC_ATTR_EXCEPTION_RETURN);
  RegPSW psw;
  s.app->m_pRegisterCmd->GetPSW(psw);
  EXPECT_EQ(psw.m_value & 3, 2) << "a source without an enable flag enters level 2";
  EXPECT_EQ(s.frame().GetExceptionReturnAddress(), main);
  ASSERT_TRUE(s.enabled(kStepOut));
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), main);
  EXPECT_TRUE(CExecutionCommand::GetTmpBrkPointCollection()->IsEmpty()) << "the run-to point went at the break";
  EXPECT_FALSE(s.enabled(kStepOut)) << "main";
}

// The register forms: the segment registers above the 16-bit addresses in the large model,
// and its four-byte slot whose top byte is dropped; ELR by the exception level.
TEST(StepOutSession, ReturnAddressRegistersAndFrameSlot) {
  CallSession s;
  const DWORD pair = s.mapped("_pair");
  const funcBlkInfo* record = s.app->m_DbgInfo.getFuncInfo(pair);
  ASSERT_NE(record, nullptr);
  blockInfo outermost;
  ASSERT_TRUE(record->blocks.Lookup(2, outermost));
  s.runTo(outermost.startAdr);
  CRegisterCommand& regs = *s.app->m_pRegisterCmd;
  RegSP sp;
  regs.GetSP(sp);
  const DWORD slot = (sp.m_value + record->retOffset) & 0xFFFF;
  const BYTE bytes[] = {0x34, 0x12, 0x05, 0x7F};
  for (DWORD i = 0; i < 4; ++i) s.app->m_pDataMem->Seek(CDataAddress(slot + i)).WriteByte(CByteCell(bytes[i], 0));
  regs.SetLR(RegLR(0x1234));
  regs.SetLCSR(RegLCSR(2));
  regs.SetELR1(RegELR1(0x0456));
  regs.SetECSR1(RegECSR1(3));
  regs.SetELR2(RegELR2(0x0788));
  regs.SetECSR2(RegECSR2(4));
  struct Case {
    BOOL large;
    BYTE level;
    DWORD link, frameSlot, exception;
  } cases[] = {
      {0, 0, 0x1234, 0x1234, 0},
      {0, 1, 0x1234, 0x1234, 0x0456},
      {0, 2, 0x1234, 0x1234, 0x0788},
      {1, 1, 0x21234, 0x51234, 0x30456},
      {1, 2, 0x21234, 0x51234, 0x40788},
      {1, 3, 0x21234, 0x51234, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "large " << c.large << " level " << int(c.level));
    s.app->m_bLargeModel = c.large;
    RegPSW psw;
    regs.GetPSW(psw);
    regs.SetPSW(RegPSW(static_cast<BYTE>((psw.m_value & ~3) | c.level)));
    EXPECT_EQ(s.frame().GetLinkReturnAddress(), c.link);
    EXPECT_EQ(s.frame().GetFrameReturnAddress(), c.frameSlot);
    EXPECT_EQ(s.frame().GetExceptionReturnAddress(), c.exception);
  }
  s.app->m_bLargeModel = 0;
}

// In the large model (M620, /ML) LR's segment comes from LCSR, and the frame's slot of
// four bytes loses its fourth: a byte planted there changes nothing.
TEST(StepOutSession, TheLargeModelReadsTheSegmentsAndDropsTheFourthByte) {
  CallSession s(VEXO_CALL_LARGE_PROGRAM, "M620");
  ASSERT_TRUE(s.app->m_bLargeModel);
  const DWORD main = s.mapped("_main"), weigh = s.mapped("_weigh"), pair = s.mapped("_pair");
  const auto [callWeigh, afterWeigh] = s.callIn(main, "_weigh");
  s.runTo(callWeigh);
  s.command(kStepIn);
  ASSERT_EQ(s.pc(), weigh);
  RegLCSR lcsr(0xFF);
  s.app->m_pRegisterCmd->GetLCSR(lcsr);
  EXPECT_EQ(s.frame().GetLinkReturnAddress(), DWORD{lcsr.m_value} << 16 | afterWeigh);
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), afterWeigh);

  const auto [callPair, afterPair] = s.callIn(main, "_pair");
  const funcBlkInfo* record = s.app->m_DbgInfo.getFuncInfo(pair);
  ASSERT_NE(record, nullptr);
  blockInfo outermost;
  ASSERT_TRUE(record->blocks.Lookup(2, outermost));
  s.runTo(outermost.startAdr);
  RegSP sp;
  s.app->m_pRegisterCmd->GetSP(sp);
  const DWORD slot = (sp.m_value + record->retOffset) & 0xFFFF;
  s.app->m_pDataMem->Seek(CDataAddress(slot + 3)).WriteByte(CByteCell(0x7F, 0));
  EXPECT_EQ(s.frame().GetFrameReturnAddress(), afterPair);
  ASSERT_TRUE(s.enabled(kStepOut));
  s.command(kStepOut);
  EXPECT_EQ(s.pc(), afterPair);
  (void)callPair;
}

// In debug mode 1 Step out runs through ExecuteTo: without breakpoints in this mode the
// simulator's on-chip go to the address, with them a breakpoint for that run only.
TEST(StepOutSession, InDebugModeOneTheRunGoesThroughExecuteTo) {
  for (int limit : {0, 2}) {
    SCOPED_TRACE(limit);
    CallSession s;
    s.app->m_nDebugMode = 1;
    s.app->m_nHwBreakLimit = limit;
    const DWORD main = s.mapped("_main"), weigh = s.mapped("_weigh");
    const auto [callWeigh, afterWeigh] = s.callIn(main, "_weigh");
    s.runTo(callWeigh);
    s.command(kStepIn);
    ASSERT_EQ(s.pc(), weigh);
    ASSERT_TRUE(s.frame().RunCommand(kStepOut));
    EXPECT_EQ(s.frame().m_bOneRunBreakAdded, limit != 0);
    s.tickWhile(&CNqBaseApp::m_bRunning);
    EXPECT_EQ(s.pc(), afterWeigh);
    EXPECT_TRUE(CExecutionCommand::GetPermBrkPoint()->IsEmpty());
    EXPECT_FALSE(s.frame().m_bOneRunBreakAdded);
  }
}
