/*
 * Builds the lines of one disassembly page as plain data that the view then draws. Starting from
 * the requested top, the length of each line gives the address of the next, and the addresses
 * needed for scrolling are noted on the way. The caller's readFailed flag goes in and comes out:
 * once a line fails, it and later pages stay unread until the view clears the flag.
 */
#include "source/DasmPage.h"

#include "shell/NqBaseApp.h"
#include "target/BreakCollections.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"

namespace {

// The first node with the same linear address decides the icon. With no list, pos starts as null
// and the result is blank.
UINT breakIconAt(const CCodeAddress& address) {
  const CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
  for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
    const CPermBrkPointNode& node = list->GetNext(pos);
    if (node.m_Address.GetLinear() == address.GetLinear())
      return node.IsEnabled() ? kDasmIconBreak : kDasmIconBreakDisabled;
  }
  return kDasmIconBlank;
}

UINT executedIconAt(CNqBaseApp& app, const CCodeAddress& address) {
  CByteCell cell;
  // A missing command object or a failed read looks the same as code not executed.
  if (!app.m_pEmuSystemCmd || !app.m_pEmuSystemCmd->ReadCodeWithPrefix(address, cell).IsOk()) return kDasmIconBlank;
  return cell.m_nValue ? kDasmIconExecuted : kDasmIconBlank;
}

}  // namespace

CCodeAddress NextLineAddress(CCodeAddress address, int length) {
  return CCodeAddress(address.GetLinear() + static_cast<DWORD>(length));
}

DasmPage BuildDasmPage(CDasmDoc& doc, const DasmPageRequest& r, BOOL& readFailed) {
  CNqBaseApp& app = *GetNqBaseApp();
  // Executed marks are read only while the target is stopped; during a run or step the column
  // stays blank.
  const bool marks = app.m_bHasExecutedMemory && !app.m_bRunning && !app.m_bStepping;
  DasmPage page;
  CCodeAddress a = r.top;
  // The inclusive bound adds one line for a partly visible last row: 26 visible lines give up to
  // 27.
  for (int i = 0; i <= r.visibleLines && r.topWord + i < r.codeWords && a.GetLinear() <= r.codeEnd; ++i) {
    DasmLine line;
    line.address = a;
    const BOOL ok = r.showCode
                        ? doc.BuildLineWithCode(a, line.text, line.label, line.code, line.length, r.pad, r.vectorAsData,
                                                readFailed)
                        : doc.BuildLine(a, line.text, line.label, line.length, r.pad, r.vectorAsData, readFailed);
    if (!ok) readFailed = TRUE;
    line.pc = a.GetLinear() == r.pc.GetLinear();
    if (r.showAttribute) {
      if (app.IsExecutableAddress(a.GetLinear())) line.breakIcon = breakIconAt(a);
      if (app.m_bHasExecutedMemory) line.executedIcon = marks ? executedIconAt(app, a) : kDasmIconBlank;
    }
    a = NextLineAddress(a, line.length);
    if (i == 0) page.second = a;
    // This is the address after the last full line, where a page down starts counting.
    if (i == r.visibleLines - 1 || r.topWord + i == r.codeWords - 1) page.bottom = a;
    page.lines.push_back(line);
  }
  return page;
}
