/*
 * Runs the dialog that adds or edits a watch item. Edits to the expression or type are read into
 * the members, the expression is evaluated, and the rules in ApplyWatchAddRules turn the result
 * and the present control state into a new state that is put back on the controls. OK runs
 * CheckItem, which may refuse and name the control to focus; after it passes, MakeItem builds the
 * item from the same members. FillFrom goes the other way and loads the members from an existing
 * item.
 */
#include "watch/WatchAddCDialog.h"

#include <string>

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/TargetAddress.h"
#include "watch/AppWatchSources.h"

BEGIN_MESSAGE_MAP(CWatchAddCDialog, CDialog)
  ON_CBN_EDITCHANGE(CWatchAddCDialog::IDC_EXPRESSION, OnExpressionEdited)
  ON_CBN_SELCHANGE(CWatchAddCDialog::IDC_EXPRESSION, OnExpressionChosen)
  ON_BN_CLICKED(CWatchAddCDialog::IDC_CODE, OnCodeClicked)
  ON_BN_CLICKED(CWatchAddCDialog::IDC_DATA, OnDataClicked)
  ON_BN_CLICKED(CWatchAddCDialog::IDC_TYPE_C, OnTypeClicked)
  ON_BN_CLICKED(CWatchAddCDialog::IDC_TYPE_ASM, OnTypeClicked)
  ON_BN_CLICKED(CWatchAddCDialog::IDC_BIT, OnBitClicked)
  ON_BN_CLICKED(CWatchAddCDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr UINT kErrorBox = MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp = static_cast<UINT>(-1);
constexpr int kRealTimeTab = 4;

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

CWatchAddCDialog::CWatchAddCDialog(UINT mode, UINT, CWnd* parent, CWatchSources* sources)
    : CDialog(IDD, parent), m_nExpMode(mode), m_pSources(sources) {
  // The type index and the evaluation mode are two forms of one choice: 0 is C, 1 is assembler.
  // ApplyControlRules and CheckItem derive the mode from the index again.
  m_nType = mode == EXP_MODE_ASM ? 1 : 0;
  m_bRealTime = g_nActiveWatchTab == kRealTimeTab;
  if (m_bRealTime) m_nDataSize = 0;
  m_nDebugMode = app().m_nDebugMode;
  // Sources passed in stay the caller's. Those created here are also kept in m_pOwnSources, the
  // one pointer the destructor deletes.
  if (!m_pSources) m_pSources = m_pOwnSources = new CAppWatchSources;
}

CWatchAddCDialog::~CWatchAddCDialog() { delete m_pOwnSources; }

void CWatchAddCDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_EXPRESSION, m_comboExpression);
  DDX_Control(pDX, IDC_COUNT, m_comboDisplayBytes);
  // DDX_Radio stores the index of the ticked button within its group, or -1 when none is ticked.
  // checkAddress relies on that -1 to ask for a choice still to be made.
  DDX_Radio(pDX, IDC_TYPE_C, m_nType);
  DDX_Text(pDX, IDC_EXPRESSION, m_strExpression);
  DDX_Check(pDX, IDC_REVERSE, m_bReverse);
  DDX_Radio(pDX, IDC_HEX, m_nRadix);
  DDX_Radio(pDX, IDC_BYTE, m_nDataSize);
  DDX_Radio(pDX, IDC_CODE, m_nAddressAttr);
  DDX_Text(pDX, IDC_COUNT, m_strDisplayBytes);
  DDX_Check(pDX, IDC_BIT, m_bBit);
}

BOOL CWatchAddCDialog::OnInitDialog() {
  // The base call comes first: it runs the data exchange that attaches the two combo boxes used
  // below.
  CDialog::OnInitDialog();
  // Everything starts disabled because currentState reads the enabled flags back from the
  // controls, and the rules change just the ones they name.
  for (UINT id : kWatchAddControlIds)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(FALSE);
  ApplyControlRules();
  m_comboExpression.LimitText(300);
  m_comboDisplayBytes.LimitText(300);
  for (POSITION pos = app().m_History[3].GetHeadPosition(); pos;) m_comboExpression.AddString(app().m_History[3].GetNext(pos));
  for (POSITION pos = app().m_History[1].GetHeadPosition(); pos;)
    m_comboDisplayBytes.AddString(app().m_History[1].GetNext(pos));
  return TRUE;
}

WatchAddFacts CWatchAddCDialog::facts() {
  WatchAddFacts f;
  f.realTime = m_bRealTime;
  f.debugMode = m_nDebugMode;
  f.iceType = app().m_nIceType;
  // When the evaluation fails the facts go back without a result, which the rules answer by
  // switching everything off, OK included.
  if (!m_pSources->Evaluate(m_strExpression, m_pSources->ProgramCounter(), static_cast<EXP_MODE>(m_nExpMode), &m_result))
    return f;
  m_pResult = &m_result;
  // The facts point at the member m_result, so the pointer stays valid after this method returns.
  f.result = m_pResult;
  if (m_result.resultClass == 3) {
    const DWORD address = static_cast<DWORD>(m_result.address);
    f.sfrFound = m_pSources->SfrAccess(address, &f.sfrAccess);
    f.wordSfr = m_pSources->IsWordSfr(m_strExpression);
    DWORD first = 0, last = 0;
    f.countArea = m_pSources->SfrArea(m_strExpression, address, true, &first, &last);
  }
  return f;
}

WatchAddState CWatchAddCDialog::currentState() const {
  WatchAddState s;
  for (int c = 0; c < WAC_CONTROLS; ++c) {
    CWnd* control = GetDlgItem(static_cast<int>(kWatchAddControlIds[c]));
    s.enabled[c] = control && control->IsWindowEnabled();
  }
  s.addressAttr = m_nAddressAttr;
  s.dataSize = m_nDataSize;
  s.bit = m_bBit;
  return s;
}

void CWatchAddCDialog::showState(const WatchAddState& s) {
  for (int c = 0; c < WAC_CONTROLS; ++c)
    if (CWnd* control = GetDlgItem(static_cast<int>(kWatchAddControlIds[c]))) control->EnableWindow(s.enabled[c]);
  auto tick = [this](int id) {
    if (auto* radio = dynamic_cast<CButton*>(GetDlgItem(id))) radio->SetCheck(BST_CHECKED);
  };
  // A negative tick means the rules made no choice, and the radio buttons stay as the user set
  // them.
  if (s.tickedAttr >= 0) tick(s.tickedAttr == 0 ? IDC_CODE : IDC_DATA);
  if (s.tickedSize >= 0) tick(s.tickedSize == 0 ? IDC_BYTE : IDC_WORD);
  m_nAddressAttr = s.addressAttr;
  m_nDataSize = s.dataSize;
  m_bBit = s.bit;
}

void CWatchAddCDialog::ApplyControlRules() {
  // The mode has to be set before facts() runs, because the evaluation there uses it. Callers
  // refresh the members with UpdateData(TRUE) first.
  m_nExpMode = m_nType == 0 ? EXP_MODE_C : EXP_MODE_ASM;
  WatchAddState state = currentState();
  ApplyWatchAddRules(facts(), state);
  showState(state);
}

void CWatchAddCDialog::OnExpressionEdited() {
  UpdateData(TRUE);
  ApplyControlRules();
}

void CWatchAddCDialog::OnExpressionChosen() {
  UpdateData(TRUE);
  const int chosen = m_comboExpression.GetCurSel();
  // During this notification the edit field still holds the old text, so the chosen one is fetched
  // from the list.
  if (chosen >= 0) m_comboExpression.GetLBText(chosen, m_strExpression);
  ApplyControlRules();
}

void CWatchAddCDialog::OnCodeClicked() {
  // In a nonzero debug mode code can't be watched, so OK goes off here and comes back when data is
  // clicked. The rules end with a like test.
  if (m_nDebugMode != 0) GetDlgItem(IDOK)->EnableWindow(FALSE);
}

void CWatchAddCDialog::OnDataClicked() {
  if (m_nDebugMode != 0) GetDlgItem(IDOK)->EnableWindow(TRUE);
}

void CWatchAddCDialog::OnTypeClicked() {
  UpdateData(TRUE);
  ApplyControlRules();
  // Shows the values the rules changed in the members, such as the bit box.
  UpdateData(FALSE);
}

void CWatchAddCDialog::OnBitClicked() {
  UpdateData(TRUE);
  for (UINT id : {IDC_SIZE_FRAME, IDC_BYTE, IDC_WORD, IDC_DOUBLE, IDC_RADIX_FRAME, IDC_HEX, IDC_DEC, IDC_BIN})
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(!m_bBit);
  // An item loaded by FillFrom can carry a radix outside the three buttons: 0xFFFFFFFF becomes -1.
  // Once the bit box is cleared a radix is needed, so the first one is taken.
  if (!m_bBit && (m_nRadix < 0 || m_nRadix > 2)) m_nRadix = 0;
  UpdateData(FALSE);
}

void CWatchAddCDialog::OnHelp() {}

UINT CWatchAddCDialog::refuse(UINT message, UINT focus) {
  app().ShowMessageId(message, kErrorBox, kNoHelp);
  return focus;
}

void CWatchAddCDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // CheckItem also fills in the blank count, so a passed check leaves "1" for the history. On a
  // refusal the dialog stays open and neither history is touched.
  const UINT focus = CheckItem();
  if (focus != 0) {
    GotoDlgCtrl(GetDlgItem(static_cast<int>(focus)));
    return;
  }
  if (!m_strExpression.IsEmpty()) app().AddWatchHistory(m_strExpression);
  if (!m_strDisplayBytes.IsEmpty()) app().AddValueHistory(m_strDisplayBytes);
  CDialog::OnOK();
}

std::unique_ptr<CWatchItemNode> CWatchAddCDialog::MakeItem() const {
  // The check took the leading blanks off the expression already.
  const DWORD size = static_cast<DWORD>(m_nDataSize) + (m_bBit ? 3 : 0);
  return std::make_unique<CWatchItemNode>(m_strExpression, m_pResult, m_nAddressAttr, size, m_nDisplayBytes, m_nRadix,
                                          m_bReverse, m_nExpMode);
}

// Changes members and no controls, so call it before the dialog opens; the first data exchange
// then shows the values. The type stays as the constructor set it.
void CWatchAddCDialog::FillFrom(const CWatchItemNode& item) {
  m_strExpression = item.m_strExpression;
  m_nRadix = static_cast<int>(item.m_nRadix);
  m_bReverse = static_cast<int>(item.m_bReverse);
  m_nAddressAttr = static_cast<int>(item.m_nAddressAttr);
  m_nDisplayBytes = item.m_nDisplayBytes;
  m_strDisplayBytes = CString(std::to_string(static_cast<int>(item.m_nDisplayBytes)).c_str());
  m_bBit = item.m_nDataSize >= 3 ? 1 : 0;
  m_nDataSize = static_cast<int>(item.m_nDataSize >= 3 ? item.m_nDataSize - 3 : item.m_nDataSize);
}
