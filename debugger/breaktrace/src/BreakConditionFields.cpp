// The break-condition dialogs' opening: the switches read from the target, the records
// of the break lists shown, the lists and histories filled, and the enable rules.
#include <cstdio>

#include "breaktrace/BreakConditionDialogs.h"
#include "breaktrace/BreakFieldChecks.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

BEGIN_MESSAGE_MAP(CBreakConditionFields, CDialog)
  ON_BN_CLICKED(CBreakConditionFields::IDC_TRACE_COUNT_BREAK, OnSwitchClicked)
  ON_BN_CLICKED(CBreakConditionFields::IDC_EXT_BREAK1, OnSwitchClicked)
  ON_BN_CLICKED(CBreakConditionFields::IDC_EXT_BREAK2, OnSwitchClicked)
  ON_BN_CLICKED(CBreakConditionFields::IDC_ADDRESS_BREAK, OnSwitchClicked)
  ON_BN_CLICKED(1539, OnSwitchClicked)
  ON_BN_CLICKED(1541, OnSwitchClicked)
  ON_BN_CLICKED(1584, OnSwitchClicked)
  ON_BN_CLICKED(1585, OnSwitchClicked)
  ON_BN_CLICKED(1591, OnSwitchClicked)
  ON_BN_CLICKED(1592, OnSwitchClicked)
  ON_CBN_EDITCHANGE(CBreakConditionFields::IDC_PASS_COUNT, OnSwitchClicked)
  ON_CBN_EDITCHANGE(1545, OnSwitchClicked)
  ON_CBN_EDITCHANGE(1546, OnSwitchClicked)
  ON_CBN_SELCHANGE(1098, OnSwitchClicked)
  ON_CBN_SELCHANGE(1112, OnSwitchClicked)
  ON_CBN_SELCHANGE(CBreakConditionFields::IDC_COMBINATION, OnSwitchClicked)
  ON_BN_CLICKED(CBreakConditionFields::IDC_PASS_SET, OnPassSet)
  ON_BN_CLICKED(1588, OnMatchSet1)
  ON_BN_CLICKED(1594, OnMatchSet2)
  ON_BN_CLICKED(CBreakConditionFields::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

const CBreakConditionFields::ChannelIds CBreakConditionFields::kChannelIds[2] = {
    {1539, 1553, 1560, 1084, 1584, 1568, 1236, 1098, 1107, 1550, 1555, 1586, 1561, 1565, 1570, 1572, 1591, 1545,
     1590, 1588, {1543, 1547, 1576}},
    {1541, 1558, 1224, 1091, 1585, 1246, 1241, 1112, 1120, 1551, 1564, 1587, 1574, 1566, 1580, 1582, 1592, 1546,
     1596, 1594, {1544, 1552, 1577}},
};

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }


template <class List>
auto* headOf(List* list) {
  return list && !list->IsEmpty() ? &list->GetHead() : nullptr;
}

}  // namespace

CBreakConditionFields::CBreakConditionFields(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_pExecCmd(GetNqBaseApp()->m_pExecCmd) {}

bool CBreakConditionFields::running() const { return app().m_bRunning || app().m_bStepping; }

bool CBreakConditionFields::ReadsExternalBreak() const { return app().m_bHasExtBreak; }

// The shared RAM match pass count of the two-channel dialog: byte compares only, and
// with both channels on only when they combine by OR.
bool CBreakConditionFields::IsPassCountUsable(int) const {
  const RamChannelFields &c1 = m_Channel[0], &c2 = m_Channel[1];
  if (c1.on && c2.on) return !c1.IsWord() && !c2.IsWord() && m_nCombination == 0;
  if (c1.on) return !c1.IsWord();
  if (c2.on) return !c2.IsWord();
  return false;
}

void CBreakConditionFields::ReadExternalBreaks() {
  m_bExtBreak1 = m_pExecCmd->GetBreakConditionBit(BREAK_EXTERNAL_1);
  m_nEdge1 = m_pExecCmd->GetExternalBreakEdge(1) == 0 ? 0 : 1;
}

void CBreakConditionFields::readConditions() {
  CNqBaseApp& a = app();
  if (m_pExecCmd) {
    if (a.m_bHasTrace && OffersTraceCount()) m_bTraceCountBreak = m_pExecCmd->GetBreakConditionBit(BREAK_ON_TRACE_COUNT);
    if (ReadsExternalBreak()) ReadExternalBreaks();
    m_bPowerDown = m_pExecCmd->GetBreakConditionBit(BREAK_ON_POWER_DOWN);
    m_bRomNa = m_pExecCmd->GetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS);
    m_bRamNa = m_pExecCmd->GetBreakConditionBit(BREAK_ON_RAM_NA_ACCESS);
  }
  if (const CDataMatchStatusNode* s = headOf(CExecutionCommand::GetDataMatchStatus())) {
    if (!UsesPassCountFeatureForAddressBreak() || a.m_bHasPassCountBreak) m_bAddressBreak = s->m_bPcMatch == 1;
    if (ChannelCount() > 0) {
      m_Channel[0].on = s->m_bRamMatch1 == 1;
      m_Channel[1].on = s->m_bRamMatch2 == 1;
      if (a.m_bHasPassCountBreak) {
        m_Channel[0].passCount = s->m_bPassCount[0] == 1;
        if (CountsPerChannel()) m_Channel[1].passCount = s->m_bPassCount[1] == 1;
      }
    }
  }
  if (ChannelCount() == 0) return;
  const CRamDataMatchBrkNode* heads[2] = {headOf(CExecutionCommand::GetRamDataMatchBrk1()),
                                          headOf(CExecutionCommand::GetRamDataMatchBrk2())};
  for (int ch = 0; ch < 2; ++ch)
    if (heads[ch]) m_Channel[ch].specifyData = heads[ch]->m_bSpecifyData ? 1 : 0;
}

void CBreakConditionFields::readStatusTexts(const CDataMatchStatusNode& s) {
  m_nCombination = s.m_bAnd == 0 ? 0 : 1;
  for (int ch = 0; ch < ShownCountChannels(); ++ch) {
    m_Channel[ch].matchCount = CountText(s.m_dwMatchCount[ch]);
    m_Channel[ch].countValue = DecimalText(s.m_dwCountValue[ch]);
  }
}

void CBreakConditionFields::showRecords() {
  CNqBaseApp& a = app();
  if (a.m_bHasTrace && OffersTraceCount() && !running() && a.m_pTraceMemCmd) {
    DWORD count = 0;
    a.m_pTraceMemCmd->GetTraceOverflow(&count);
    m_strTraceCount = DecimalText(count);
  }
  if (const CTmpBrkPointNode* pc = headOf(CExecutionCommand::GetTmpBrkPoint2())) {
    m_strBreakAddress = a.FormatCodeAddress(pc->m_Address);
    m_strPassCount = CountText(pc->m_dwPassCount);
    m_strCountValue = DecimalText(pc->m_dwCountValue);
  }
  if (ChannelCount() == 0) return;
  if (const CDataMatchStatusNode* s = headOf(CExecutionCommand::GetDataMatchStatus())) readStatusTexts(*s);
  const CRamDataMatchBrkNode* heads[2] = {headOf(CExecutionCommand::GetRamDataMatchBrk1()),
                                          headOf(CExecutionCommand::GetRamDataMatchBrk2())};
  for (int ch = 0; ch < 2; ++ch) {
    if (heads[ch]) ShowRamMatchRecord(*heads[ch], &m_Channel[ch]);
  }
}

void CBreakConditionFields::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_TRACE_COUNT_BREAK, m_bTraceCountBreak);
  DDX_Check(pDX, IDC_EXT_BREAK1, m_bExtBreak1);
  DDX_Check(pDX, IDC_POWER_DOWN, m_bPowerDown);
  DDX_Check(pDX, IDC_ADDRESS_BREAK, m_bAddressBreak);
  DDX_Check(pDX, IDC_ROM_NA, m_bRomNa);
  DDX_Check(pDX, IDC_RAM_NA, m_bRamNa);
  DDX_Radio(pDX, IDC_EDGE1, m_nEdge1);
  DDX_Text(pDX, IDC_TRACE_COUNT, m_strTraceCount);
  DDX_Text(pDX, IDC_BREAK_ADDRESS, m_strBreakAddress);
  DDX_Text(pDX, IDC_PASS_COUNT, m_strPassCount);
  DDX_Text(pDX, IDC_COUNT_VALUE, m_strCountValue);
  if (ChannelCount() == 0) return;
  DDX_Check(pDX, IDC_EXT_BREAK2, m_bExtBreak2);
  DDX_Radio(pDX, IDC_EDGE2, m_nEdge2);
  DDX_CBIndex(pDX, IDC_COMBINATION, m_nCombination);
  for (int ch = 0; ch < 2; ++ch) {
    const ChannelIds& ids = kChannelIds[ch];
    RamChannelFields& f = m_Channel[ch];
    DDX_Check(pDX, static_cast<int>(ids.on), f.on);
    DDX_Text(pDX, static_cast<int>(ids.address), f.address);
    DDX_Text(pDX, static_cast<int>(ids.mask), f.addressMask);
    DDX_CBIndex(pDX, static_cast<int>(ids.access), f.access);
    DDX_Check(pDX, static_cast<int>(ids.specify), f.specifyData);
    DDX_Text(pDX, static_cast<int>(ids.data), f.data);
    DDX_Text(pDX, static_cast<int>(ids.dataMask), f.dataMask);
    DDX_CBIndex(pDX, static_cast<int>(ids.width), f.width);
    DDX_CBIndex(pDX, static_cast<int>(ids.compare), f.compare);
    if (ch == 0 || CountsPerChannel()) {
      DDX_Check(pDX, static_cast<int>(ids.passCount), f.passCount);
      DDX_Text(pDX, static_cast<int>(ids.matchCount), f.matchCount);
      DDX_Text(pDX, static_cast<int>(ids.countValue), f.countValue);
    }
  }
}

void CBreakConditionFields::fillHistory(UINT id, int list) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
  if (!combo) return;
  combo->LimitText(300);
  const CStringList& texts = app().m_History[list];
  for (POSITION pos = texts.GetHeadPosition(); pos;) combo->AddString(texts.GetNext(pos));
}

void CBreakConditionFields::FillHistories() {
  auto fill = [this](UINT id, int list) { fillHistory(id, list); };
  constexpr int kAddress = 0, kCount = 5, kData = 6, kMask = 7, kTraceCount = 9;
  if (OffersTraceCount()) fill(IDC_TRACE_COUNT, kTraceCount);
  fill(IDC_BREAK_ADDRESS, kAddress);
  fill(IDC_PASS_COUNT, kCount);
  for (int ch = 0; ch < ChannelCount(); ++ch) {
    const ChannelIds& ids = kChannelIds[ch];
    fill(ids.address, kAddress);
    fill(ids.data, kData);
    fill(ids.mask, kMask);
    fill(ids.dataMask, kMask);
  }
  if (ChannelCount() > 0) fill(kChannelIds[0].matchCount, kCount);
}

BOOL CBreakConditionFields::OnInitDialog() {
  readConditions();
  showRecords();
  if (ChannelCount() > 0) {
    auto fillList = [this](UINT id, std::initializer_list<const char*> items) {
      if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(id))))
        for (const char* item : items) combo->AddString(item);
    };
    for (const ChannelIds& ids : kChannelIds) {
      fillList(ids.access, {"Read", "Write", "Read/Write"});
      fillList(ids.width, {"Byte", "Word"});
      fillList(ids.compare, {"Equal", "Not Equal"});
    }
    fillList(IDC_COMBINATION, {"OR", "AND"});
  }
  CDialog::OnInitDialog();
  if (running()) enable(IDOK, false);
  FillHistories();
  ApplyEnableRules();
  return TRUE;
}

void CBreakConditionFields::OnOK() {
  UpdateData(TRUE);
  if (Accept()) CDialog::OnOK();
}

void CBreakConditionFields::OnSwitchClicked() {
  UpdateData(TRUE);
  ApplyEnableRules();
}

void CBreakConditionFields::OnPassSet() {
  UpdateData(TRUE);
  if (CopyPassCount()) UpdateData(FALSE);
}
void CBreakConditionFields::OnMatchSet1() {
  UpdateData(TRUE);
  if (CopyMatchCount(0)) UpdateData(FALSE);
}
void CBreakConditionFields::OnMatchSet2() {
  UpdateData(TRUE);
  if (CopyMatchCount(1)) UpdateData(FALSE);
}

void CBreakConditionFields::enable(UINT id, bool on) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
}

void CBreakConditionFields::enableAll(std::initializer_list<UINT> ids, bool on) {
  for (UINT id : ids) enable(id, on);
}
