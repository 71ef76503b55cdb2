// The disassembly window's breakpoint commands on the cursor line's instruction address.
#include "source/CodeBreakpoints.h"
#include "source/DasmView.h"

void CDasmView::OnToggleBreakpoint() {
  CNqBaseApp& app = *GetNqBaseApp();
  const DWORD address = LineAddress(m_nCursorLine).GetLinear();
  if (UsesMixedBreakRule(app)) return ToggleAddressBreakpointMixed(app, address);
  ToggleAddressBreakpoint(app, address);
}

void CDasmView::OnUpdateToggleBreakpoint(CCmdUI* pCmdUI) { pCmdUI->Enable(!TargetBlocked(*GetNqBaseApp())); }

void CDasmView::OnValidateBreakpoint() {
  ValidateAddressBreakpoint(*GetNqBaseApp(), LineAddress(m_nCursorLine).GetLinear());
}

void CDasmView::OnListBreakpoints() { OpenBreakpointList(*GetNqBaseApp()); }

void CDasmView::OnClearExecutedBits() { ClearExecutedMarks(*GetNqBaseApp()); }

void CDasmView::OnUpdateClearExecutedBits(CCmdUI* pCmdUI) { pCmdUI->Enable(HasExecutedMarks(*GetNqBaseApp())); }
