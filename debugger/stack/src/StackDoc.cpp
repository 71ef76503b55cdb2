#include "stack/StackDoc.h"

#include <cstdint>
#include <cstdio>

#include "quarn/QuarnJ5.h"
#include "target/CodeMemoryAccess.h"
#include "target/DasmVexo.h"
#include "target/DataMemoryAccess.h"
#include "target/RegisterCommand.h"

IMPLEMENT_DYNCREATE(CStackDoc, CDocument)

namespace {

constexpr BYTE kFunctionElement = 2;
// Arguments with these storage flags do not lie in the caller's frame.
constexpr BYTE kArgumentNotOnStack = 0x04 | 0x08;
constexpr WORD kBlock1 = 1, kBlock2 = 2;

template <class Reg>
DWORD readRegister(CNqBaseApp& app, CRegisterCommand& (CRegisterCommand::*get)(Reg&)) {
  Reg value;
  (app.m_pRegisterCmd->*get)(value);
  return value.m_value;
}

std::optional<std::pair<DWORD, DWORD>> block(const funcBlkInfo& info, WORD number) {
  blockInfo found;
  if (!info.blocks.Lookup(number, found)) return std::nullopt;
  return std::pair(found.startAdr, found.endAdr);
}

}  // namespace

std::optional<StackFunctionFacts> CSessionStackSource::FunctionAt(DWORD pc) {
  QuarnJ5& info = m_app.m_DbgInfo;
  if (!info.findFuncName(pc)) return std::nullopt;
  StackFunctionFacts facts;
  facts.name = info.getFuncName().str();
  if (info.findArgumentAll(pc)) {
    VarRecordList* arguments = info.getArgumentAll();
    for (POSITION pos = arguments->GetHeadPosition(); pos;) {
      const resultVarRecord& argument = arguments->GetNext(pos);
      // An argument at a negative frame offset is the function's own copy of one that
      // came in a register: the caller's frame does not hold it.
      const bool ownCopy = static_cast<int16_t>(argument.address & 0xFFFF) < 0;
      if (!(argument.attrFlags & kArgumentNotOnStack) && !ownCopy)
        facts.argumentSize = static_cast<WORD>(facts.argumentSize + argument.size);
    }
  }
  // A function of file scope has a static global record, not a global one.
  const CString name(facts.name.c_str());
  if (info.findGlobal(name) || info.findStaticGlobal(name, pc)) {
    const resultVarRecord record = info.getVariableRecord();
    for (POSITION pos = record.type.GetHeadPosition(); pos;) {
      const Hierarchy& element = record.type.GetNext(pos);
      if (element.kind != kFunctionElement) continue;
      facts.frameKind = static_cast<BYTE>(element.value2 & 3);
      facts.frameSize = element.value3;
    }
  }
  if (const funcBlkInfo* function = info.getFuncInfo(pc)) {
    facts.block1 = block(*function, kBlock1);
    facts.block2 = block(*function, kBlock2);
  }
  return facts;
}

WORD CSessionStackSource::FP() { return static_cast<WORD>(readRegister(m_app, &CRegisterCommand::GetFP)); }
WORD CSessionStackSource::LR() { return static_cast<WORD>(readRegister(m_app, &CRegisterCommand::GetLR)); }
BYTE CSessionStackSource::LCSR() { return static_cast<BYTE>(readRegister(m_app, &CRegisterCommand::GetLCSR)); }

BYTE CSessionStackSource::DataByte(DWORD address) {
  CByteCell cell;
  DataMemReadByte(DataMemSeek(*m_app.m_pDataMem, CDataAddress(address & 0xFFFF)), cell);
  return cell.m_nValue;
}

// Below and above 64 KB, as the disassembler reads code.
WORD CSessionStackSource::CodeWord(DWORD address) {
  WORD word = 0;
  CDasmVexo(&m_app.m_DbgInfo).ReadCodeWord(address, &word);
  return word;
}

WORD CSessionStackSource::StackTop() {
  CMemWord word;
  CodeMemReadWord(CodeMemSeek(*m_app.m_pCodeMem, CCodeAddress(0)), word);
  return word.m_wValue;
}

CStackDoc::CStackDoc() = default;

WORD CStackDoc::readStackTop() {
  CNqBaseApp& app = *GetNqBaseApp();
  m_wStackTop = app.m_pCodeMem ? CSessionStackSource(app).StackTop() : 0;
  return m_wStackTop;
}

WORD CStackDoc::ReadSp() {
  CNqBaseApp& app = *GetNqBaseApp();
  if (!app.m_pRegisterCmd) return m_wStackTop;
  RegSP sp;
  if (!app.m_pRegisterCmd->GetSP(sp).IsOk()) return m_wStackTop;
  return static_cast<WORD>(sp.m_value);
}

BOOL CStackDoc::WalkFrame(DWORD pc, DWORD frame, int) {
  CSessionStackSource source(*GetNqBaseApp());
  CallChain chain = WalkCallChain(source, pc, frame);
  m_callChain = std::move(chain.names);
  return chain.reachedMain;
}

DWORD CStackDoc::Refresh(int mode) {
  CNqBaseApp& app = *GetNqBaseApp();
  const WORD sp = ReadSp();
  const WORD top = readStackTop();
  m_callChain.clear();
  if (sp > top) return 0;
  if (!(sp == top && mode == kNormal) && app.m_pRegisterCmd) {
    CPcAddress pc;
    app.m_pRegisterCmd->GetPC(pc);
    WalkFrame(pc.GetLinear(), sp, 0);
  }
  return mode == kNormal ? static_cast<DWORD>(top) + 1 : static_cast<DWORD>(m_callChain.size());
}

BOOL CStackDoc::GetCellText(DWORD row, int mode, int radix, CString& text, BOOL unreadable) {
  if (unreadable) {
    text = "**";
    return FALSE;
  }
  if (mode != kNormal) {
    text = row < m_callChain.size() ? CString((" " + m_callChain[row] + "()").c_str()) : CString(" ()");
    return TRUE;
  }
  CNqBaseApp& app = *GetNqBaseApp();
  CDataMemoryAccess& memory = *app.m_pDataMem;
  CByteCell cell;
  DataMemSeek(memory, CDataAddress(row & 0xFFFF));
  if (memory.IsOk()) DataMemReadByte(memory, cell);
  if (!memory.IsOk() && !memory.TestStatusBit0()) {
    text = "**";
    return memory.TestStatusBit4() ? TRUE : FALSE;
  }
  char buffer[16];
  switch (radix) {
    case 1: std::snprintf(buffer, sizeof buffer, "%d", cell.m_nValue); text = buffer; break;
    case 2: text = app.FormatBinaryByte(CCodeByteCell(cell.m_nValue, 0)); break;
    default: std::snprintf(buffer, sizeof buffer, "%02X", cell.m_nValue); text = buffer; break;
  }
  return TRUE;
}
