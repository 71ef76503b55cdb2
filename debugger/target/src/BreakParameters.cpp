// Building the break record of a start, and its two target forms.
#include "target/BreakParameters.h"

#include <cstring>

namespace {

// The forms a data-match node gives: the address alone, a byte datum, or a word datum
// as two byte conditions.
enum class NodeForm { Plain, Full, Pair };

NodeForm formOf(const CRamDataMatchBrkNode& node) {
  if (node.m_bSpecifyData == 0) return NodeForm::Plain;
  return node.m_nDataWidth != 0 ? NodeForm::Pair : NodeForm::Full;
}

// Writes the node's entries from index `at`: one, or two for a pair.
void putNode(BreakParameters& p, int at, const CRamDataMatchBrkNode& node) {
  const NodeForm form = formOf(node);
  BreakDataCondition c;
  // A word compares its low byte at the even address and its high byte at the next one,
  // whatever address the record was stored with.
  c.dwAddress = form == NodeForm::Pair ? node.m_Address.GetLinear() & ~DWORD{1} : node.m_Address.GetLinear();
  c.dwAddressMask = node.m_dwAddressMask;
  c.byAccess = static_cast<BYTE>(node.m_nAccessMethod);
  if (form == NodeForm::Plain) {
    c.byCompare = 1;
    p.conditions[at] = c;
    return;
  }
  c.byData = static_cast<BYTE>(node.m_dwData);
  c.byDataMask = static_cast<BYTE>(node.m_dwDataMask);
  c.byCompare = static_cast<BYTE>(node.m_bEqual);
  p.conditions[at] = c;
  if (form != NodeForm::Pair) return;
  c.dwAddress += 1;
  c.byData = static_cast<BYTE>(node.m_dwData >> 8);
  c.byDataMask = static_cast<BYTE>(node.m_dwDataMask >> 8);
  p.conditions[at + 1] = c;
}

const CDataMatchStatusNode* statusRecord(const BreakSources& s) {
  return s.status && !s.status->IsEmpty() ? &s.status->GetHead() : nullptr;
}

const CRamDataMatchBrkNode* headOf(const CRamDataMatchBrkCollection* list) {
  return list && !list->IsEmpty() ? &list->GetHead() : nullptr;
}

void putDataPassCounts(BreakParameters& p, const BreakSources& s) {
  const CDataMatchStatusNode* r = statusRecord(s);
  if (!r) return;
  auto count = [r](int ch) {
    return r->m_bPassCount[ch] == 1 && r->m_bPassCountAvailable[ch] == 1 ? static_cast<WORD>(r->m_dwCountValue[ch])
                                                                           : WORD{1};
  };
  p.wDataPassCount1 = count(0);
  p.wDataPassCount2 = count(1);
}

// A channel that is switched on without a condition in its list counts as off.
void putDataConditions(BreakParameters& p, const BreakSources& s) {
  const CDataMatchStatusNode* r = statusRecord(s);
  const CRamDataMatchBrkNode* n1 = headOf(s.channel1);
  const CRamDataMatchBrkNode* n2 = headOf(s.channel2);
  if (!r || (!n1 && !n2)) return;
  const bool on1 = r->m_bRamMatch1 != 0 && n1, on2 = r->m_bRamMatch2 != 0 && n2;
  const bool onChip = CTargetCommand::IsOnChipKind(s.kind);
  auto code = [r](BYTE whenOr, BYTE whenAnd) -> BYTE { return r->m_bAnd == 0 ? whenOr : whenAnd; };
  if (on1 && !on2) {
    putNode(p, 0, *n1);
    p.byCombination = formOf(*n1) == NodeForm::Pair ? 7 : 6;
    return;
  }
  if (on2 && !on1) {
    const bool pair = formOf(*n2) == NodeForm::Pair;
    putNode(p, onChip ? 2 : 0, *n2);
    p.byCombination = onChip ? (pair ? 9 : 8) : (pair ? 7 : 6);
    return;
  }
  if (!n1 || !n2) return;  // neither switched on, and one channel has no condition
  const bool pair1 = formOf(*n1) == NodeForm::Pair, pair2 = formOf(*n2) == NodeForm::Pair;
  if (pair2 && !pair1 && !onChip) {
    putNode(p, 0, *n2);
    putNode(p, 2, *n1);
    p.byCombination = code(4, 2);
    return;
  }
  putNode(p, 0, *n1);
  putNode(p, 2, *n2);
  if (pair1 && pair2) p.byCombination = code(1, 3);
  else if (pair1) p.byCombination = code(4, 2);
  else if (pair2) p.byCombination = code(11, 10);
  else p.byCombination = code(5, 0);
}

void putAddressBreak(BreakParameters& p, const CTmpBrkPointNode& node) {
  p.dwAddress = node.m_Address.GetLinear();
  p.wPassCount = static_cast<WORD>(node.m_dwCountValue);
}

void putDataBreak(BreakParameters& p, const BreakSources& s) {
  putDataPassCounts(p, s);
  putDataConditions(p, s);
}

}  // namespace

BreakSources CurrentBreakSources(int kind, DWORD breakMode) {
  return BreakSources{g_pRunToBrkPoints, g_pAddressBreaks,   g_pRamMatchBreak1, g_pRamMatchBreak2,
                      g_pDataMatchStatus, kind,              breakMode};
}

// The on-chip emulators and kind 5 stop at run-to points through breakpoints of their
// own, so only the other targets take the run-to point as the address break.
BreakParameters BuildBreakParameters(const BreakSources& s) {
  BreakParameters p;
  const bool runTo = s.runTo && !s.runTo->IsEmpty() && s.kind != 5 && !CTargetCommand::IsOnChipKind(s.kind);
  const bool dataBreak = s.breakMode == 2 || s.breakMode == 3;
  if (runTo) {
    putAddressBreak(p, s.runTo->GetHead());
    if (dataBreak) putDataBreak(p, s);
    p.byEnables = dataBreak ? 3 : 1;
    return p;
  }
  const bool addressBreak = s.breakMode == 1 || s.breakMode == 3;
  if (addressBreak && s.addressBreaks && !s.addressBreaks->IsEmpty()) putAddressBreak(p, s.addressBreaks->GetHead());
  if (dataBreak) putDataBreak(p, s);
  p.byEnables = static_cast<BYTE>((addressBreak ? 1 : 0) | (dataBreak ? 2 : 0));
  return p;
}

SimBreakParam ToSimBreakParam(const BreakParameters& p) {
  SimBreakParam out;
  std::memset(&out, 0, sizeof out);
  out.address = p.dwAddress;
  out.passCount = p.wPassCount;
  for (int i = 0; i < 4; ++i) {
    const BreakDataCondition& c = p.conditions[i];
    out.conditions[i] = BRKCONDITION{c.dwAddress, c.dwAddressMask, c.byData, c.byDataMask, c.byCompare, c.byAccess};
  }
  out.dataPassCount = p.wDataPassCount1;
  out.mode = p.byCombination;
  out.enables = p.byEnables;
  return out;
}

// The emulator takes each condition as two values and four bytes in the order above.
EmuBreakParam ToEmuBreakParam(const BreakParameters& p) {
  EmuBreakParam out;
  out.dwAddress = p.dwAddress;
  out.wPassCount = p.wPassCount;
  for (int i = 0; i < 4; ++i) {
    const BreakDataCondition& c = p.conditions[i];
    out.conditions[i] = EmuBreakCondition{c.dwAddress, c.dwAddressMask, {c.byData, c.byDataMask, c.byCompare, c.byAccess}};
  }
  out.wDataPassCount = p.wDataPassCount1;
  out.wDataPassCount2 = p.wDataPassCount2;
  out.byMode = p.byCombination;
  out.byEnables = p.byEnables;
  return out;
}
