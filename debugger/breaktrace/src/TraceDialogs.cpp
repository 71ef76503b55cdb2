#include "breaktrace/TraceDialogs.h"

#include "platform/ui/DataExchange.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "source/SourceMapping.h"
#include "target/AnlyExpVexo.h"
#include "target/TraceMemoryCommand.h"

BEGIN_MESSAGE_MAP(CTraceJumpDialog, CDialog)
  ON_BN_CLICKED(CTraceJumpDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTracePropertyDialog, CDialog)
  ON_BN_CLICKED(CTracePropertyDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTraceSearchDialog, CDialog)
  ON_BN_CLICKED(CTraceSearchDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxText = 300;

BOOL refuse(UINT id) {
  GetNqBaseApp()->ShowMessageId(id, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  return FALSE;
}

// The text as a number; FALSE after the evaluator's message.
BOOL evaluate(const CString& text, DWORD scope, DWORD* value) {
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(text, scope))
    return refuse(g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_VALUE_OUT_OF_RANGE);
  *value = static_cast<DWORD>(g_pAnlyExp->GetNumber());
  return TRUE;
}

DWORD currentPc() {
  DWORD pc = 0;
  ReadPcLinear(GetNqBaseApp()->m_pRegisterCmd, &pc);
  return pc;
}

void fillFromHistory(CComboBox& combo, const CStringList& history) {
  combo.LimitText(kMaxText);
  for (POSITION pos = history.GetHeadPosition(); pos;) combo.AddString(history.GetNext(pos));
}

// The search columns in the order of the list: the text, the code (the data column's by
// core), the largest value with its message, and the mask of an empty Mask box.
struct SearchColumn {
  const char* text;
  WORD code;
  WORD w27Code;
  DWORD largest;
  DWORD w27Largest;
  DWORD mask;
  DWORD w27Mask;
};
constexpr DWORD kCodeLimit = 0xFFFFFFFF;     // stands for the code memory's end
constexpr DWORD kGeneralLimit = 0xFFFFFFFE;  // stands for the general memory's end
constexpr SearchColumn kColumns[] = {
    {"PC", TRACE_ITEM_PC, TRACE_ITEM_PC, kCodeLimit, kCodeLimit, 0xFFFFF, 0xFFFFF},
    {"PSW", TRACE_ITEM_PSW, TRACE_ITEM_PSW, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
    {"C", 0x3811, 0x3811, 1, 1, 1, 1},
    {"Z", 0x3812, 0x3812, 1, 1, 1, 1},
    {"S", 0x3813, 0x3813, 1, 1, 1, 1},
    {"OV", 0x3814, 0x3814, 1, 1, 1, 1},
    {"MIE", 0x3815, 0x3815, 1, 1, 1, 1},
    {"HC", 0x3816, 0x3816, 1, 1, 1, 1},
    {"ELEVEL", TRACE_ITEM_PSW_E, TRACE_ITEM_PSW_E, 3, 3, 3, 3},
    {"RAM Address", TRACE_ITEM_RAM_ADDRESS, TRACE_ITEM_RAM_ADDRESS, kGeneralLimit, kGeneralLimit, 0xFFFFFF, 0xFFFFFF},
    {"RAM Data", TRACE_ITEM_DATA, TRACE_ITEM_DATA_WORD, 0xFF, 0xFFFF, 0xFF, 0xFFFF},
    {"Probe Data", TRACE_ITEM_PROBE, TRACE_ITEM_PROBE, 0xFF, 0xFF, 0xFF, 0xFF},
};

}  // namespace

// --- Jump.

void CTraceJumpDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_LINE, m_comboLine); }

BOOL CTraceJumpDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  fillFromHistory(m_comboLine, GetNqBaseApp()->m_History[2]);
  return TRUE;
}

BOOL CTraceJumpDialog::AcceptText(const CString& text, DWORD scope) {
  m_strLine = text;
  if (text.IsEmpty()) return refuse(IDS_ITEM_NOT_OPTIONAL);
  DWORD line = 0;
  if (!evaluate(text, scope, &line)) return FALSE;
  // A trace without records has no last record: the first stands in.
  const DWORD last = m_dwMaxRecord == 0 ? 0 : m_dwMaxRecord - 1;
  m_dwLine = line > last ? last : line;
  GetNqBaseApp()->AddTextHistory(text);
  return TRUE;
}

void CTraceJumpDialog::OnOK() {
  if (AcceptText(m_comboLine.GetWindowText(), currentPc())) CDialog::OnOK();
  else GotoDlgCtrl(&m_comboLine);
}

// --- Properties.

void CTracePropertyDialog::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_SOURCE, m_nDisplay); }

// --- Search.

void CTraceSearchDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_VALUE, m_comboValue);
  DDX_Control(pDX, IDC_COLUMN, m_comboColumn);
  DDX_Control(pDX, IDC_MASK, m_comboMask);
  DDX_Control(pDX, IDC_COUNT, m_comboCount);
  DDX_Radio(pDX, IDC_NEW_TO_OLD, m_nDirection);
  DDX_CBString(pDX, IDC_COUNT, m_strCount);
  DDX_CBString(pDX, IDC_MASK, m_strMask);
  DDX_CBString(pDX, IDC_COLUMN, m_strColumn);
  DDX_CBString(pDX, IDC_VALUE, m_strValue);
}

BOOL CTraceSearchDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const SearchColumn& column : kColumns) m_comboColumn.AddString(column.text);
  m_comboColumn.SetCurSel(0);
  const CNqBaseApp& app = *GetNqBaseApp();
  // The count, data and mask histories (lists 6, 7 and 8).
  fillFromHistory(m_comboValue, app.m_History[6]);
  fillFromHistory(m_comboMask, app.m_History[7]);
  fillFromHistory(m_comboCount, app.m_History[5]);
  return TRUE;
}

BOOL CTraceSearchDialog::Accept(DWORD scope, Field* failed) {
  *failed = Field::Count;
  if (m_strCount.IsEmpty()) m_dwCount = 1;
  else if (!evaluate(m_strCount, scope, &m_dwCount)) return FALSE;
  else if (m_dwCount > m_nMaxCount) return refuse(IDS_VALUE_OUT_OF_RANGE);
  *failed = Field::Mask;
  if (!m_strMask.IsEmpty()) {
    if (!evaluate(m_strMask, scope, &m_dwMask)) return FALSE;
    if (m_dwMask > 0xFFFFFF) return refuse(IDS_VALUE_OUT_OF_RANGE);
  }
  *failed = Field::Value;
  if (m_strValue.IsEmpty()) return refuse(IDS_ITEM_NOT_OPTIONAL);
  if (!evaluate(m_strValue, scope, &m_dwValue)) return FALSE;
  const SearchColumn* column = &kColumns[0];
  for (const SearchColumn& c : kColumns)
    if (m_strColumn == c.text) column = &c;
  const bool w27 = GetNqBaseApp()->m_nCoreFamily == 5;
  m_wColumn = w27 ? column->w27Code : column->code;
  DWORD largest = w27 ? column->w27Largest : column->largest;
  UINT message = IDS_VALUE_OUT_OF_RANGE;
  if (largest == kCodeLimit || largest == kGeneralLimit) {
    largest = largest == kCodeLimit ? DclLimits.codeEnd : DclLimits.generalEnd;
    message = IDS_ADDRESS_OUT_OF_RANGE;
  }
  if (m_dwValue > largest) return refuse(message);
  if (m_wColumn == TRACE_ITEM_PC) m_dwValue &= 0xFFFFE;
  if (m_strMask.IsEmpty()) m_dwMask = w27 ? column->w27Mask : column->mask;
  *failed = Field::None;
  CNqBaseApp& app = *GetNqBaseApp();
  if (!m_strCount.IsEmpty()) app.AddConditionHistory1(m_strCount);
  if (!m_strValue.IsEmpty()) app.AddConditionHistory2(m_strValue);
  if (!m_strMask.IsEmpty()) app.AddConditionHistory3(m_strMask);
  return TRUE;
}

void CTraceSearchDialog::OnOK() {
  UpdateData(TRUE);
  Field failed = Field::None;
  if (Accept(currentPc(), &failed)) return CDialog::OnOK();
  CComboBox* box = failed == Field::Count ? &m_comboCount : failed == Field::Mask ? &m_comboMask : &m_comboValue;
  GotoDlgCtrl(box);
}
