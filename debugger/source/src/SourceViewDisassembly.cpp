// The source window's Disassembly command: the cursor line's code in the disassembly
// window, which is opened first when none is.
#include <optional>

#include "shell/ManagedView.h"
#include "source/SourceDoc.h"
#include "source/SourceMapping.h"
#include "source/SourceView.h"

namespace {

// The start of the line's first range, or of the first range that begins at the program
// counter; none when a range still open is met first.
std::optional<DWORD> disassemblyTarget(const std::vector<SourceRange>& ranges, std::optional<DWORD> pc) {
  if (ranges.empty()) return std::nullopt;
  for (const SourceRange& range : ranges) {
    if (range.end == kOpenRangeEnd) return std::nullopt;
    if (pc && range.start == *pc) return range.start;
  }
  return ranges.front().start;
}

}  // namespace

std::vector<SourceRange> CSourceView::CursorLineRanges() const {
  CSourceDoc* doc = GetDocument();
  if (!doc) return {};
  return FindLineRanges(App().m_DbgInfo, doc->GetUnitName(), doc->GetFileName(), m_nCursorLine + 1);
}

void CSourceView::OnDisassembly() {
  CNqBaseApp& app = App();
  DWORD pc = 0;
  const bool havePc = ReadPcLinear(app.m_pRegisterCmd, &pc);
  const std::optional<DWORD> target = disassemblyTarget(CursorLineRanges(), havePc ? std::optional(pc) : std::nullopt);
  if (target) ShowInDisassembly(*target);
}

// The first disassembly window, opened when none is, shows the address with the cursor.
void CSourceView::ShowInDisassembly(DWORD address) {
  CView* view = ActivateFirstViewOf(g_pDasmTemplate);
  if (!view) {
    App().OnViewDisassembly();
    view = ActivateFirstViewOf(g_pDasmTemplate);
  }
  if (auto* dasm = dynamic_cast<CCodeAddressView*>(view)) dasm->ShowCodeAddress(address);
}

void CSourceView::OnUpdateDisassembly(CCmdUI* pCmdUI) {
  pCmdUI->Enable(!App().m_bRunning && !CursorLineRanges().empty());
}

void CSourceView::ShowCodeAddress(DWORD address) { JumpToAddress(address, TRUE); }
