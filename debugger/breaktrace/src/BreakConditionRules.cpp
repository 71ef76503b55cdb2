// The enable rules of the break-condition dialogs, applied at opening and after every
// click on a switch, a list or a count box. A control that a missing feature of the
// target disables stays disabled: its own switch is disabled with it.
#include "breaktrace/BreakConditionDialogs.h"
#include "shell/NqBaseApp.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

constexpr UINT kPcMatchControls[] = {1501, 1228, 1535, 1536, 1537, 1578, 1595};
constexpr UINT kPcMatchGroup = 1593;

}  // namespace

void CBreakConditionFields::applyChannelRules(int channel) {
  const ChannelIds& ids = kChannelIds[channel];
  const RamChannelFields& f = m_Channel[channel];
  const bool on = f.on != 0, data = on && f.specifyData;
  enableAll({ids.address, ids.mask, ids.access, ids.specify, ids.addressLabel, ids.maskLabel, ids.accessLabel}, on);
  enableAll({ids.data, ids.dataMask, ids.width, ids.dataLabel, ids.dataMaskLabel, ids.widthLabel}, data);
  enableAll({ids.compare, ids.compareLabel}, data && f.width == 0);
}

// The channel's RAM match pass count and its count controls.
void CBreakConditionFields::applyCountRule(int channel) {
  const ChannelIds& ids = kChannelIds[channel];
  const RamChannelFields& f = m_Channel[channel];
  const bool usable = IsPassCountUsable(channel), counting = usable && f.passCount;
  enable(ids.passCount, usable);
  enableAll({ids.countLabels[0], ids.countLabels[1], ids.countLabels[2], ids.matchCount, ids.countValue}, counting);
  enable(ids.set, counting && !f.matchCount.IsEmpty());
}

// A word compare with data always compares for equality.
static void forceEqualOnWords(CBreakConditionFields& d) {
  for (int ch = 0; ch < 2; ++ch) {
    if (d.m_Channel[ch].width != 1) continue;
    d.m_Channel[ch].compare = 0;
    const UINT id = CBreakConditionFields::kChannelIds[ch].compare;
    if (auto* list = dynamic_cast<CComboBox*>(d.GetDlgItem(static_cast<int>(id)))) {
      list->SetCurSel(0);
      list->EnableWindow(FALSE);
    }
  }
}

static void switchOff(CBreakConditionFields& d, int channel) {
  d.m_Channel[channel].on = 0;
  const UINT id = CBreakConditionFields::kChannelIds[channel].on;
  if (auto* box = dynamic_cast<CButton*>(d.GetDlgItem(static_cast<int>(id)))) {
    box->SetCheck(0);
    box->EnableWindow(FALSE);
  }
}

void CBreakConditionFields::ApplyEnableRules() {
  CNqBaseApp& a = app();
  const bool kind5 = a.m_nIceType == 5, limited = a.m_nHwBreakLimit != 0;
  enableAll({1129, 1156, 1583}, m_bTraceCountBreak != 0);
  enableAll({1136, 1141, 1159}, m_bExtBreak1 != 0);
  enableAll({1138, 1143, 1160}, m_bExtBreak2 != 0);
  if ((a.m_nIceType == 1 && limited) || kind5) enableAll({1197, 1103, 1523}, false);
  for (UINT id : kPcMatchControls) enable(id, m_bAddressBreak != 0);
  enable(IDC_PASS_SET, m_bAddressBreak && !m_strPassCount.IsEmpty());
  applyChannelRules(0);
  if (limited || kind5) switchOff(*this, 1);
  applyChannelRules(1);
  applyCountRule(0);
  enable(IDC_COMBINATION, m_Channel[0].on && m_Channel[1].on);
  forceEqualOnWords(*this);
  if (!a.m_bHasTrace) enableAll({1192, 1583, 1156, 1129}, false);
  if (!a.m_bHasExtBreak) enableAll({1194, 1136, 1141, 1159}, false);
  enableAll({1195, 1138, 1143, 1160}, false);
  if (!a.m_bHasPassCountBreak) enableAll({1077, 1593, 1228, 1536, 1589, 1595, 1578, 1537, 1535, 1501}, false);
}

void CBreakConditionDialog::ApplyEnableRules() {
  CNqBaseApp& a = app();
  enableAll({1129, 1156, 1583}, m_bTraceCountBreak != 0);
  enableAll({1136, 1141, 1159}, m_bExtBreak1 != 0);
  if (a.m_nIceType == 1 && a.m_nHwBreakLimit != 0) enableAll({1197, 1103, 1523}, false);
  for (UINT id : kPcMatchControls) enable(id, m_bAddressBreak != 0);
  enable(IDC_PASS_SET, m_bAddressBreak && !m_strPassCount.IsEmpty());
  if (!a.m_bHasTrace) enableAll({1192, 1583, 1156, 1129}, false);
  if (!a.m_bHasExtBreak) enableAll({1194, 1136, 1141, 1159}, false);
  if (!a.m_bHasPassCountBreak) enableAll({1077, 1593, 1228, 1536, 1589, 1595, 1578, 1537, 1535, 1501}, false);
}

void CBreakCondition3Dialog::ApplyEnableRules() {
  CNqBaseApp& a = app();
  const bool kind5 = a.m_nIceType == 5;
  enableAll({1129, 1156, 1583}, false);
  enableAll({1136, 1141, 1159}, m_bExtBreak1 != 0);
  enableAll({1138, 1143, 1160}, m_bExtBreak2 != 0);
  if ((a.m_nIceType == 1 && a.m_nHwBreakLimit != 0) || kind5) enableAll({1103, 1523, 1197}, false);
  for (UINT id : kPcMatchControls) enable(id, m_bAddressBreak != 0);
  enable(kPcMatchGroup, m_bAddressBreak != 0);
  enable(IDC_PASS_SET, m_bAddressBreak && !m_strPassCount.IsEmpty());
  applyChannelRules(0);
  enable(1548, m_Channel[0].on != 0);
  if (kind5) switchOff(*this, 1);
  applyChannelRules(1);
  enable(1549, m_Channel[1].on != 0);
  applyCountRule(0);
  applyCountRule(1);
  enable(IDC_COMBINATION, m_Channel[0].on && m_Channel[1].on);
  forceEqualOnWords(*this);
  enableAll({1192, 1583, 1156, 1129}, false);
  if (!a.m_bHasExtBreak) enableAll({1194, 1136, 1141, 1159}, false);
  if (kind5) enableAll({1195, 1138, 1143, 1160}, false);
  if (!a.m_bHasPassCountBreak) enableAll({1077, 1228, 1536, 1589, 1595, 1578, 1537, 1535, 1501, 1593}, false);
}
