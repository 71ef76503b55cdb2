// DBP, SBP, HBP, RBP and DBS: the permanent breakpoints and the causes of the last
// break. The breakpoint commands change only the host-side list; the target layer sets
// the enabled breakpoints when it prepares the next run or step. Which of the two set
// bodies runs is the driver's: the hardware one on the emulators that have hardware
// breakpoints (kinds 5, 7 and 8), whichever keyword was written.
#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"

namespace {

constexpr int kKindAll = 200, kKindAddress = 318;
// The symbol kinds DBP names a breakpoint's address with.
constexpr DWORD kBreakpointSymbols = 0x340001;

CNqBaseApp& app() { return *GetNqBaseApp(); }
CPermBrkPointCollection& breakpoints() { return *CExecutionCommand::GetPermBrkPoint(); }

const MacroParam* addressParam(MacroParams& params) {
  for (int i = 0; i < params.GetSize(); ++i)
    if (params[i].kind == kKindAddress) return &params[i];
  return nullptr;
}

// A breakpoint's address: within the code end and executable; false when refused.
bool breakpointAddress(CMainFrame& frame, const MacroParam* p, CCodeAddress& address) {
  if (!p) return false;
  address = MacroCodeAddress(p->value);
  if (address.GetLinear() > g_dwCodeEnd) {
    MacroLogError(frame, IDS_ADDRESS_OUT_OF_RANGE);
    return false;
  }
  if (!app().IsExecutableAddress(address.GetLinear())) {
    MacroLogError(frame, IDS_REGION_REFUSED);
    return false;
  }
  return true;
}

CPermBrkPointNode* findEqual(const CPermBrkPointNode& node) {
  for (POSITION pos = breakpoints().GetHeadPosition(); pos;) {
    CPermBrkPointNode& each = breakpoints().GetNext(pos);
    if (each == node) return &each;
  }
  return nullptr;
}

// The breakpoint marks of the source and disassembly windows show the change at once.
void redrawBreakpointMarks() { UpdateDocumentsOf({g_pSourceTemplate, g_pDasmTemplate}); }

const char* breakCauseLine(DWORD cause) {
  switch (cause) {
    case 0: return "\r\n Not yet executed";
    case 1: return "\r\n Powerdown";
    case 2: return "\r\n Address break";
    case 3: return "\r\n RAM address match";
    case 4: return "\r\n RAM data match";
    case 5: return "\r\n RAM address data match";
    case 6: return "\r\n Step";
    case 7: return "\r\n Force break";
    case 8: return "\r\n Trace count";
    case 9: return "\r\n External signal 1";
    case 10: return "\r\n Breakpoint";
    case 12: return "\r\n ROM N/A area access";
    case 13: return "\r\n RAM N/A area access";
    case 14: return "\r\n External signal 2";
    default: return "\r\n ?????";
  }
}

}  // namespace

void CMainFrame::MacroShowBreakpoints() {
  CPermBrkPointCollection& list = breakpoints();
  if (list.IsEmpty()) {
    MacroLogText(*this, "\r\nNo breakpoint");
    return;
  }
  MacroLogText(*this, "\r\nBreakpoint");
  CNqBaseApp& a = app();
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = list.GetNext(pos);
    const DWORD linear = node.m_Address.GetLinear();
    std::string line = a.m_DbgInfo.findFirstSymValue(linear, kBreakpointSymbols)
                           ? platform::format("\r\n%05XH (%s)", linear, a.m_DbgInfo.getSymValueInfo().name.GetString())
                           : platform::format("\r\n%05XH", linear);
    if (a.m_nIceType == 5) line += node.IsHardware() ? " : HW" : " : SW";
    MacroLogText(*this, line);
  }
}

void CMainFrame::MacroSetSoftwareBreakpoint(MacroParams& params) {
  CCodeAddress address;
  if (!breakpointAddress(*this, addressParam(params), address)) return;
  const CPermBrkPointNode node(address, nullptr, 2, 1, 0);
  if (CPermBrkPointNode* existing = findEqual(node)) {
    if (existing->IsHardware()) {
      existing->m_nType = 0;
      MacroLogError(*this, IDS_MACRO_BREAK_TYPE_REPLACED);
    }
  } else {
    breakpoints().SetAt(node);
  }
  redrawBreakpointMarks();
}

// A breakpoint beyond the target's hardware breakpoints is refused with a message: the
// script's author learns that it is missing.
void CMainFrame::MacroSetHardwareBreakpoint(MacroParams& params) {
  int hardware = 0;
  for (POSITION pos = breakpoints().GetHeadPosition(); pos;)
    if (breakpoints().GetNext(pos).IsHardware()) ++hardware;
  CCodeAddress address;
  if (!breakpointAddress(*this, addressParam(params), address)) return;
  const CPermBrkPointNode node(address, nullptr, 2, 1, 1);
  const int limit = app().m_nHwBreakLimit;
  if (!findEqual(node)) {
    if (limit == 0 || hardware >= limit)
      MacroLogError(*this, IDS_MACRO_HW_BREAK_LIMIT);
    else
      breakpoints().SetAt(node);
  }
  redrawBreakpointMarks();
}

void CMainFrame::MacroRemoveBreakpoint(MacroParams& params) {
  if (params.GetSize() > 0 && params[0].kind == kKindAll) {
    breakpoints().RemoveAll();
  } else if (const MacroParam* p = addressParam(params)) {
    if (!CheckMacroMappedCodeAddress(*this, p->value)) return;
    breakpoints().Remove(CPermBrkPointNode(MacroCodeAddress(p->value), nullptr, 2, 1, 0));
  }
  redrawBreakpointMarks();
}

void CMainFrame::MacroShowBreakStatus() {
  MacroLogText(*this, "\r\nBreak status");
  if (!g_pBrkStatList || g_pBrkStatList->IsEmpty()) {
    MacroLogText(*this, breakCauseLine(0));
    return;
  }
  for (POSITION pos = g_pBrkStatList->GetHeadPosition(); pos;)
    MacroLogText(*this, breakCauseLine(g_pBrkStatList->GetNext(pos).m_dwCause));
}
