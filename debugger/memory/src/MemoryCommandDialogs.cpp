#include "memory/MemoryCommandDialogs.h"

#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kGeneralFirst = 0x10000;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// Physical-segment addresses from 0x10000 to the end of the area, in a usable range.
BOOL checkGeneralCopyAddress(DWORD linear) {
  if (linear < kGeneralFirst || linear > DclLimits.generalEnd) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
  CGeneralAddress address(linear);
  if (!app().CheckGeneralAddress(address)) return FALSE;
  return app().CheckGeneralArea(&address) ? TRUE : RefuseField(IDS_REGION_REFUSED);
}

}  // namespace

// --- One field.

BOOL CMemoryFieldDialog::Accept(const CString& text) {
  m_strText = text;
  if (!CheckText(text, ProgramCounterScope())) return FALSE;
  KeepFieldText(text, m_history, nullptr, true);
  return TRUE;
}

void CMemoryFieldDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, m_comboId, m_combo); }

BOOL CMemoryFieldDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_combo, m_history);
  m_combo.SetWindowText("");
  return TRUE;
}

void CMemoryFieldDialog::OnOK() {
  if (Accept(m_combo.GetWindowText()))
    CDialog::OnOK();
  else
    GotoDlgCtrl(&m_combo);
}

BOOL CCodeJumpDialog::CheckText(const CString& text, DWORD scope) {
  if (!ReadAddressField(text, scope, &m_dwAddress)) return FALSE;
  return m_dwAddress <= DclLimits.codeEnd ? TRUE : RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
}

BOOL CDataJumpDialog::CheckText(const CString& text, DWORD scope) {
  if (!ReadAddressField(text, scope, &m_dwAddress)) return FALSE;
  return m_dwAddress <= DclLimits.dataEnd ? TRUE : RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
}

BOOL CGeneralJumpDialog::CheckText(const CString& text, DWORD scope) {
  DWORD value = 0;
  if (!ReadAddressField(text, scope, &value)) return FALSE;
  m_dwAddress = value < kGeneralFirst ? value + DWORD{m_nSegment} * kGeneralFirst : value;
  return m_dwAddress <= DclLimits.generalEnd ? TRUE : RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
}

BOOL CRealTimeRamJumpDialog::CheckText(const CString& text, DWORD scope) {
  if (!ReadAddressField(text, scope, &m_dwAddress)) return FALSE;
  const DATARANGE area = GetNqBaseApp()->GetRealtimeRamArea();
  if (m_dwAddress < area.start.GetLinear() || m_dwAddress > area.end.GetLinear())
    return RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
  return TRUE;
}

BOOL CMemoryFillDialog::CheckText(const CString& text, DWORD scope) {
  if (!ReadNumberField(text, scope, &m_dwValue)) return FALSE;
  return m_dwValue <= m_dwLargest ? TRUE : RefuseField(IDS_VALUE_OUT_OF_RANGE);
}

// --- Copy.

BOOL CMemoryCopyDialog::Accept(const CString& start, const CString& end, const CString& destination) {
  m_strStart = start, m_strEnd = end, m_strDestination = destination;
  const DWORD scope = ProgramCounterScope();
  const auto fail = [this](Field field) {
    m_failed = field;
    return FALSE;
  };
  if (!ReadAddressField(start, scope, &m_dwStart) || !CheckSource(m_dwStart)) return fail(Field::Start);
  if (!ReadAddressField(end, scope, &m_dwEnd) || !CheckSource(m_dwEnd)) return fail(Field::End);
  if (m_dwStart > m_dwEnd) return RefuseField(IDS_START_ABOVE_END), fail(Field::Start);
  if (!ReadAddressField(destination, scope, &m_dwDestination) || !CheckDestination(m_dwDestination) ||
      !CheckDestinationRange())
    return fail(Field::Destination);
  m_failed = Field::None;
  KeepFieldText(start, HistoryKind::Address, nullptr, true);
  KeepFieldText(end, HistoryKind::Address, nullptr, true);
  KeepFieldText(destination, HistoryKind::Address, nullptr, true);
  return TRUE;
}

void CMemoryCopyDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_START, m_comboStart);
  DDX_Control(pDX, IDC_END, m_comboEnd);
  DDX_Control(pDX, IDC_DESTINATION, m_comboDestination);
}

BOOL CMemoryCopyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CComboBox* combo : {&m_comboStart, &m_comboEnd, &m_comboDestination}) {
    FillFieldList(*combo, HistoryKind::Address);
    combo->SetWindowText("");
  }
  return TRUE;
}

void CMemoryCopyDialog::OnOK() {
  if (Accept(m_comboStart.GetWindowText(), m_comboEnd.GetWindowText(), m_comboDestination.GetWindowText()))
    return CDialog::OnOK();
  GotoDlgCtrl(m_failed == Field::End           ? &m_comboEnd
              : m_failed == Field::Destination ? &m_comboDestination
                                               : &m_comboStart);
}

BOOL CDataCopyDialog::CheckSource(DWORD linear) {
  CDataAddress address(linear);
  return app().IsDataRamArea(&address) ? TRUE : RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
}

BOOL CDataCopyDialog::CheckDestination(DWORD linear) {
  CDataAddress address(linear);
  return app().CheckDataWriteArea(&address);
}

BOOL CGeneralCopyDialog::CheckSource(DWORD linear) { return checkGeneralCopyAddress(linear); }

BOOL CGeneralCopyDialog::CheckDestinationRange() {
  const DWORD last = m_dwDestination + (m_dwEnd - m_dwStart);
  if (app().FindReadonlyRange(m_dwDestination, last)) return RefuseField(IDS_READ_ONLY_AREA);
  return TRUE;
}
