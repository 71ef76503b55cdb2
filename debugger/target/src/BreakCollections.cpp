// The break causes, the user's breakpoints and the temporary breaks.
#include "target/BreakCollections.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "Gamtel.h"
#include "target/MemoryMaps.h"

namespace {

constexpr DWORD kTestedStatusBits = 0x3FFF;

// The cause of each status bit from 0 to 12.
constexpr DWORD kCauseOfStatusBit[] = {1, 2, 10, 4, 16, 0, 6, 7, 8, 9, 12, 13, 14};

struct BreakCause {
  DWORD code;
  const char* text;
};
constexpr BreakCause kBreakCauses[] = {
    {0, "Not yet executed"},        {1, "Powerdown"},
    {2, "Address break"},           {3, "RAM address match 1"},
    {4, "RAM data match 1"},        {5, "RAM address data match 1"},
    {6, "Step"},                    {7, "Force break"},
    {8, "Trace count"},             {9, "External signal 1"},
    {10, "Breakpoint"},             {12, "ROM N/A area access"},
    {13, "RAM N/A area access"},    {14, "External signal 2"},
    {15, "RAM address match 2"},    {16, "RAM data match 2"},
    {17, "RAM address data match 2"},
};

void clearLowBit(CCodeAddress& address) { address.m_dwOffset &= 0xFFFE; }

}  // namespace

const char* BreakCauseText(DWORD cause) {
  for (const BreakCause& c : kBreakCauses)
    if (c.code == cause) return c.text;
  return "?????";
}

void CBrkStatCollection::ReadFromTarget() {
  m_Command.SetStatus(TARGET_OK);
  RemoveAll();
  uint32_t word = 0;
  if (CTargetCommand::IsSimulator()) {
    if (!m_Command.CallSimulatorIfBound(CTargetCommand::Sim().GetBreakStatus, &word)) return;
  } else if (!m_Command.CallEmulator([&](CGamtel& ice, WORD* status) { return ice.brkstat_rd(status, &word); })) {
    return;
  }
  if ((word & kTestedStatusBits) == 0) return;
  for (unsigned bit = 0; bit < std::size(kCauseOfStatusBit); ++bit)
    if (word >> bit & 1) AddTail(CBrkStatNode{kCauseOfStatusBit[bit]});
}

CPermBrkPointNode::CPermBrkPointNode(const CCodeAddress& address, const BYTE* saved, WORD size, DWORD enable,
                                     DWORD type)
    : m_Address(address), m_wSize(size), m_bEnable(enable), m_nType(type) {
  if (saved) std::memcpy(m_abTargetNumber, saved, 4);
}

void CPermBrkPointNode::SetTargetNumber(WORD number) {
  m_abTargetNumber[0] = static_cast<BYTE>(number);
  m_abTargetNumber[1] = static_cast<BYTE>(number >> 8);
}

void CPermBrkPointCollection::SetAt(CPermBrkPointNode node) {
  clearLowBit(node.m_Address);
  RemoveFirstEqual(*this, node);
  AddTail(node);
}

BOOL CPermBrkPointCollection::Remove(CPermBrkPointNode node) {
  clearLowBit(node.m_Address);
  return RemoveFirstEqual(*this, node);
}

void CPermBrkPointCollection::SetAllToTarget() { setOnTarget(false); }

void CPermBrkPointCollection::SetAllToEmulator() {
  if (CTargetCommand::IsSimulator()) return (void)m_Command.SetStatus(TARGET_OK);
  setOnTarget(true);
}

// The nodes sent, in list order, take the numbers the target returned; a target that
// returns more numbers than it was sent addresses gave a bad reply and nothing is marked.
void CPermBrkPointCollection::setOnTarget(bool hardwareOnly) {
  m_Command.SetStatus(TARGET_OK);
  std::vector<POSITION> sent;
  std::vector<uint32_t> addresses;
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION here = pos;
    const CPermBrkPointNode& node = GetNext(pos);
    if (!node.IsEnabled() || (hardwareOnly && !node.IsHardware())) continue;
    sent.push_back(here);
    addresses.push_back(node.m_Address.GetLinear());
  }
  if (addresses.empty()) return;
  const auto count = static_cast<uint16_t>(addresses.size());
  std::vector<uint16_t> numbers(count);
  uint16_t returned = 0;
  if (CTargetCommand::IsSimulator()) {
    if (!m_Command.CallSimulatorIfBound(CTargetCommand::Sim().SetBreakPoint, count, addresses.data(), &returned, numbers.data()))
      return;
  } else if (!m_Command.CallEmulator([&](CGamtel& ice, WORD* status) {
               return ice.brk_set(count, addresses.data(), status, &returned, numbers.data());
             })) {
    return;
  }
  if (returned > count) return m_Command.ReportBadReply();
  for (uint16_t i = 0; i < returned; ++i) {
    CPermBrkPointNode& node = GetAt(sent[i]);
    node.m_wSize = 2;
    node.SetTargetNumber(numbers[i]);
  }
}

void CPermBrkPointCollection::ClearAllFromTarget() {
  m_Command.SetStatus(TARGET_OK);
  std::vector<BRKDATA> breaks;
  for (POSITION pos = GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = GetNext(pos);
    if (node.IsEnabled()) breaks.push_back({node.m_Address.GetLinear(), node.GetTargetNumber()});
  }
  if (breaks.empty()) return;
  const auto count = static_cast<uint16_t>(breaks.size());
  if (!CTargetCommand::IsSimulator()) {
    m_Command.CallEmulator([&](CGamtel& ice, WORD* status) { return ice.brk_clr(count, breaks.data(), status); });
    return;
  }
  std::vector<uint32_t> addresses;
  std::vector<uint16_t> numbers;
  for (const BRKDATA& b : breaks) addresses.push_back(b.dwAddress), numbers.push_back(b.wNumber);
  m_Command.CallSimulatorIfBound(CTargetCommand::Sim().ClearBreakPoint, count, addresses.data(), numbers.data());
}

int CPermBrkPointCollection::RemoveOutsideCode() {
  int disabled = 0;
  for (POSITION pos = GetHeadPosition(); pos;) {
    CPermBrkPointNode& node = GetNext(pos);
    if (!node.IsEnabled() || !LiesInNonCodeRange(node.m_Address)) continue;
    node.m_bEnable = 0;
    disabled = 1;
  }
  return disabled;
}

void CTmpBrkPointCollection::Remove(const CTmpBrkPointNode& node) { RemoveFirstEqual(*this, node); }
