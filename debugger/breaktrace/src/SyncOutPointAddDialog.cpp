#include <string>

#include "breaktrace/SyncOutDialogs.h"
#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/TargetSettingCommand.h"

BEGIN_MESSAGE_MAP(CSyncOutPointAddDialog, CDialog)
  ON_BN_CLICKED(CSyncOutPointAddDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

// The tokens of a field, separated by blanks and commas.
std::vector<std::string> tokensOf(const CString& text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text.str() + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  return tokens;
}

// The even code addresses of a field, at most `limit` (0: any number); FALSE at the
// first token refused (its message shown, the focus on the field).
BOOL readAddresses(const CString& text, WORD limit, const std::vector<DWORD>* others, std::vector<DWORD>* out) {
  CNqBaseApp& a = *GetNqBaseApp();
  const DWORD scope = ProgramCounterScope();
  for (const std::string& token : tokensOf(text)) {
    DWORD linear = 0;
    if (!ReadAddressField(token.c_str(), scope, &linear)) return FALSE;
    if (!a.IsExecutableAddress(linear)) return RefuseField(IDS_REGION_REFUSED);
    if (linear > g_dwCodeEnd) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
    linear &= ~DWORD{1};
    if (others && std::find(others->begin(), others->end(), linear) != others->end())
      return RefuseField(IDS_SYNC_OUT_SAME_ADDRESS);
    out->push_back(linear);
    KeepFieldText(token.c_str(), HistoryKind::Address, nullptr, true);
    if (limit != 0 && out->size() == limit) break;
  }
  return TRUE;
}

}  // namespace

void CSyncOutPointAddDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_START, m_cbStart);
  DDX_Control(pDX, IDC_END, m_cbEnd);
}

BOOL CSyncOutPointAddDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_cbStart, HistoryKind::Address);
  FillFieldList(m_cbEnd, HistoryKind::Address);
  m_cbStart.SetWindowText("");
  m_cbEnd.SetWindowText("");
  GotoDlgCtrl(&m_cbStart);
  return TRUE;
}

BOOL CSyncOutPointAddDialog::Accept(const CString& start, const CString& end) {
  m_strStart = start;
  m_strEnd = end;
  if (start.IsEmpty() && end.IsEmpty()) {
    GotoDlgCtrl(&m_cbStart);
    return RefuseField(IDS_ITEM_NOT_OPTIONAL);
  }
  const WORD limit = CTargetSettingCommand().GetSyncOutTriggerCount();
  std::vector<DWORD> starts, ends;
  if (!readAddresses(start, limit, nullptr, &starts)) {
    GotoDlgCtrl(&m_cbStart);
    return FALSE;
  }
  if (!readAddresses(end, limit, &starts, &ends)) {
    GotoDlgCtrl(&m_cbEnd);
    return FALSE;
  }
  m_StartAddresses = std::move(starts);
  m_EndAddresses = std::move(ends);
  return TRUE;
}

void CSyncOutPointAddDialog::OnOK() {
  if (Accept(m_cbStart.GetWindowText(), m_cbEnd.GetWindowText())) CDialog::OnOK();
}

void CSyncOutPointAddDialog::OnHelp() {
  GetUiService().ShowHelpTopic(GetNqBaseApp()->LoadResourceString(IDS_HELP_SYNCOUT_ADD));
}

void MergeSyncOutPoints(const CSyncOutPointAddDialog& added, WORD limit,
                        const std::function<void(int list, const CTriggerNode& point)>& onAdded) {
  CSyncOutTriggerCollection* lists[2] = {CTargetSettingCommand::GetSyncOutTriggers1(),
                                         CTargetSettingCommand::GetSyncOutTriggers2()};
  if (!lists[0] || !lists[1]) return;
  const bool given[2] = {!added.m_strStart.IsEmpty(), !added.m_strEnd.IsEmpty()};
  const std::vector<DWORD>* addresses[2] = {&added.m_StartAddresses, &added.m_EndAddresses};
  const UINT otherHas[2] = {IDS_SYNC_OUT_ALREADY_END, IDS_SYNC_OUT_ALREADY_START};
  bool tooMany = false;
  for (int which = 0; which < 2; ++which) {
    if (!given[which]) continue;
    CSyncOutTriggerCollection& mine = *lists[which];
    const CSyncOutTriggerCollection& other = *lists[1 - which];
    for (DWORD linear : *addresses[which]) {
      if (mine.GetCount() >= limit) {
        tooMany = true;
        break;
      }
      const CTriggerNode point(CCodeAddress(linear), 0, 1);
      if (mine.Find(point)) continue;
      if (other.Find(point)) {
        RefuseField(otherHas[which]);
        break;
      }
      mine.AddSorted(point);
      if (onAdded) onAdded(which, point);
    }
  }
  if (tooMany) RefuseField(IDS_TOO_MANY_SYNC_OUT);
}

void AddSyncOutPoints(CSyncOutPointAddDialog& dialog) {
  CTargetSettingCommand command;
  const WORD limit = command.GetSyncOutTriggerCount();
  if (dialog.DoModal() != IDOK) return;
  // Enabled, as the list dialog makes them: only enabled points reach the emulator.
  MergeSyncOutPoints(dialog, limit);
  command.SetSyncOutTriggers();
}

void AddSyncOutPointsFromMenu() {
  CSyncOutPointAddDialog dialog;
  AddSyncOutPoints(dialog);
}
