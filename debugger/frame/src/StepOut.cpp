// Step out: the return address of the C function at the program counter, found by its
// attribute byte and record in the debug information (StepOutRule.h) and the target's
// registers, and a run to it. In debug mode 0 the run-to list holds the one address for
// Execute; in the reduced debug modes the run goes through ExecuteTo.
#include "frame/MainFrame.h"
#include "frame/StepOutRule.h"
#include "quarn/QuarnJ5.h"
#include "shell/NqBaseApp.h"
#include "target/DataMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

constexpr BYTE kFunctionEntry = 2;
constexpr WORD kOutermostBlock = 2;

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool idle() {
  const CNqBaseApp& a = app();
  return !a.m_bRunning && !a.m_bStepping && !a.m_bBusy && !a.m_bMacroRunning;
}

template <class Reg>
std::optional<DWORD> readRegister(CRegisterCommand& (CRegisterCommand::*get)(Reg&)) {
  Reg value;
  if (!(app().m_pRegisterCmd->*get)(value).IsOk()) return std::nullopt;
  return value.m_value;
}

// The 16-bit return address, with the segment register above it in the large model.
DWORD withSegment(std::optional<DWORD> offset, std::optional<DWORD> (*segment)()) {
  if (!offset) return 0;
  if (!app().m_bLargeModel) return *offset;
  const std::optional<DWORD> high = segment();
  return high ? (*high & 0xFF) << 16 | *offset : 0;
}

std::optional<DWORD> readPc() {
  CPcAddress pc;
  if (!app().m_pRegisterCmd->GetPC(pc).IsOk()) return std::nullopt;
  return pc.GetLinear();
}

// The record of the function whose block holds the address, as the rule reads it.
std::optional<StepOutRecord> recordAt(DWORD address) {
  const funcBlkInfo* info = app().m_DbgInfo.getFuncInfo(address);
  if (!info) return std::nullopt;
  StepOutRecord record;
  record.retOffset = info->retOffset;
  blockInfo block;
  if (info->blocks.Lookup(kOutermostBlock, block)) record.outermostBlock = std::pair(block.startAdr, block.endAdr);
  return record;
}

std::optional<int> exceptionLevel() {
  const std::optional<DWORD> psw = readRegister(&CRegisterCommand::GetPSW);
  if (!psw) return std::nullopt;
  return static_cast<int>(*psw & 3);
}

}  // namespace

// The attribute byte stands in the function element of the type of the function's
// global (or, for a function of file scope, static global) record: the first element of
// kind 2 in the list, the low byte of its value.
BYTE CMainFrame::GetFunctionAttributes(DWORD address) {
  QuarnJ5& info = app().m_DbgInfo;
  if (!info.findFuncName(address)) return 0;
  const CString name = info.getFuncName();
  if (!info.findGlobal(name) && !info.findStaticGlobal(name, address)) return 0;
  const resultVarRecord record = info.getVariableRecord();
  for (POSITION pos = record.type.GetHeadPosition(); pos;) {
    const Hierarchy& entry = record.type.GetNext(pos);
    if (entry.kind == kFunctionEntry) return static_cast<BYTE>(entry.value2);
  }
  return 0;
}

DWORD CMainFrame::GetExceptionReturnAddress() {
  const std::optional<int> level = exceptionLevel();
  if (!level || (*level != 1 && *level != 2)) return 0;
  if (*level == 1)
    return withSegment(readRegister(&CRegisterCommand::GetELR1), [] { return readRegister(&CRegisterCommand::GetECSR1); });
  return withSegment(readRegister(&CRegisterCommand::GetELR2), [] { return readRegister(&CRegisterCommand::GetECSR2); });
}

DWORD CMainFrame::GetLinkReturnAddress() {
  return withSegment(readRegister(&CRegisterCommand::GetLR), [] { return readRegister(&CRegisterCommand::GetLCSR); });
}

// The slot lies at SP plus the return-address offset; the large model keeps three bytes
// of address in a four-byte slot.
DWORD CMainFrame::GetFrameReturnAddress() {
  CNqBaseApp& a = app();
  const std::optional<DWORD> pc = readPc();
  const std::optional<DWORD> sp = readRegister(&CRegisterCommand::GetSP);
  if (!pc || !sp) return 0;
  const funcBlkInfo* record = a.m_DbgInfo.getFuncInfo(*pc);
  if (!record) return 0;
  const DWORD slot = (*sp + record->retOffset) & 0xFFFF;
  const DWORD count = a.m_bLargeModel ? 4 : 2;
  CByteCell cells[4];
  if (!a.m_pDataMem->ReadBlock(CDataAddress(slot), count, cells).IsOk()) return 0;
  DWORD value = 0;
  for (DWORD i = count; i-- > 0;) value = value << 8 | cells[i].m_nValue;
  return a.m_bLargeModel ? value & 0xFFFFFF : value;
}

void CMainFrame::OnRunStepOut() {
  CNqBaseApp& a = app();
  if (a.m_bRunning || a.m_bStepping || a.m_bBusy) return;
  const std::optional<DWORD> pc = readPc();
  if (!pc) return;
  DWORD address = 0;
  switch (ChooseReturnSource(GetFunctionAttributes(*pc), recordAt(*pc), *pc)) {
    case ReturnSource::Link: address = GetLinkReturnAddress(); break;
    case ReturnSource::Frame: address = GetFrameReturnAddress(); break;
    case ReturnSource::Exception: address = GetExceptionReturnAddress(); break;
    case ReturnSource::None: break;
  }
  if (address == 0) return;
  if (a.m_nDebugMode != 0) return ExecuteTo(TRUE, address);
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  if (!runTo) return;
  runTo->RemoveAll();
  runTo->AddTail(CTmpBrkPointNode(CCodeAddress(address), 1, 1, 1));
  OnRunExecute();
}

void CMainFrame::OnUpdateRunStepOut(CCmdUI* pCmdUI) {
  CNqBaseApp& a = app();
  std::optional<DWORD> pc;
  if (a.m_bStartupDone && idle() && a.m_pRegisterCmd) pc = readPc();
  if (!pc) return pCmdUI->Enable(FALSE);
  QuarnJ5& info = a.m_DbgInfo;
  StepOutFacts facts;
  facts.pc = *pc;
  facts.functionFound = info.findFuncName(*pc);
  if (facts.functionFound) {
    facts.name = info.getFuncName().str();
    facts.attributes = GetFunctionAttributes(*pc);
    facts.record = recordAt(*pc);
    facts.firstAddressOfLine = info.isFirstAddress(*pc);
    // PSW is read only where the rule asks for the exception level.
    if (facts.attributes & FUNC_ATTR_EXCEPTION_RETURN) facts.exceptionLevel = exceptionLevel();
  }
  pCmdUI->Enable(StepOutOffered(facts));
}
