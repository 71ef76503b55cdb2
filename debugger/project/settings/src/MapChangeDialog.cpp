/*
 * Lets the user change the address range and attribute of one memory map area, and keeps the
 * result in the dialog's own members for the caller to read. OnInitDialog fills the fields from
 * the constructor's values; OnOK reads them back and closes the dialog only when AcceptTexts takes
 * both addresses. A refused field gets a message and the focus, and the members for the range and
 * attribute keep their former values.
 */
#include "settings/MapChangeDialog.h"

#include "AddressFields.h"
#include "PageMessages.h"
#include "frame/ProgramCounterScope.h"
#include "resources/VexoStrings.h"
#include "settings/MapEditModel.h"
#include "shell/NqBaseApp.h"

IMPLEMENT_DYNAMIC(CMapChangeDialog, CDialog)

namespace {

constexpr int kTextLimit = 300;
constexpr int kCodeKind = 0x3001, kDataKind = 0x3011;

CNqBaseApp& app() { return *GetNqBaseApp(); }

}  // namespace

CMapChangeDialog::CMapChangeDialog(int memoryKind, DWORD start, DWORD end, DWORD attribute, DWORD lowerLimit,
                                   DWORD upperLimit, WORD allowed, CWnd* parent)
    : CDialog(IDD_MAP_CHANGE, parent), m_nMemoryKind(memoryKind), m_dwAttribute(attribute), m_dwStart(start),
      m_dwEnd(end), m_dwLowerLimit(lowerLimit), m_dwUpperLimit(upperLimit), m_wAllowedAttributes(allowed) {}

int CMapChangeDialog::mapKind() const {
  return m_nMemoryKind == kCodeKind ? kCodeMap : m_nMemoryKind == kDataKind ? kDataMap : kGeneralMap;
}

void CMapChangeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, 1518, m_cbStart);
  DDX_Control(pDX, 1519, m_cbEnd);
  DDX_Control(pDX, 1095, m_cbAttribute);
  DDX_CBString(pDX, 1095, m_strAttribute);
}

BOOL CMapChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CComboBox* combo : {&m_cbStart, &m_cbEnd}) {
    combo->LimitText(kTextLimit);
    const CStringList& history = app().m_History[0];
    for (POSITION pos = history.GetHeadPosition(); pos;) combo->AddString(history.GetNext(pos));
  }
  m_cbStart.SetWindowText(app().FormatLinearAddress(m_dwStart));
  m_cbEnd.SetWindowText(app().FormatLinearAddress(m_dwEnd));
  int selected = -1;
  // An attribute that is not offered for this map leaves selected at -1, so the list opens with no
  // choice instead of a wrong one.
  for (DWORD attribute : OfferedMapAttributes(mapKind(), m_wAllowedAttributes)) {
    const int entry = m_cbAttribute.AddString(MapAttributeName(attribute));
    if (attribute == m_dwAttribute) selected = entry;
  }
  m_cbAttribute.SetCurSel(selected);
  return TRUE;
}

// Returns 0 when the address was evaluated, else the id of the message to show.
UINT CMapChangeDialog::evaluate(const CString& text, DWORD scope, DWORD* address) {
  return text.IsEmpty() ? IDS_ITEM_NOT_OPTIONAL : EvaluateAddressField(text, scope, address, IDS_ADDRESS_OUT_OF_RANGE);
}

BOOL CMapChangeDialog::refuseField(CComboBox& field, UINT messageId) {
  app().ShowMessageId(messageId, kRefusalBox, kNoHelp);
  GotoDlgCtrl(&field);
  return FALSE;
}

BOOL CMapChangeDialog::AcceptTexts(const CString& start, const CString& end, DWORD scope) {
  // The map's unit: a code word, else a block of 256 bytes.
  const DWORD unit = mapKind() == kCodeMap ? 0x1 : 0xFF;
  DWORD first = 0, last = 0;
  UINT refusal = evaluate(start, scope, &first);
  // Rounding comes before the limit checks, so they judge the range that would really be stored.
  // In a data map 1234H as start becomes 1200H and as end 12FFH; in a code map 1235H becomes 1234H
  // as start and 1236H becomes 1237H as end.
  first &= ~unit;
  if (!refusal && (first > m_dwUpperLimit || first < m_dwLowerLimit)) refusal = IDS_ADDRESS_OUT_OF_RANGE;
  if (refusal) return refuseField(m_cbStart, refusal);
  refusal = evaluate(end, scope, &last);
  last |= unit;
  if (!refusal && last > m_dwUpperLimit) refusal = IDS_ADDRESS_OUT_OF_RANGE;
  // The rounded addresses are compared, so in a data map a start of 1250H with an end of 1210H
  // passes as 1200H to 12FFH.
  if (!refusal && last < first) refusal = IDS_START_ABOVE_END;
  if (refusal) return refuseField(m_cbEnd, refusal);
  m_dwStart = first;
  m_dwEnd = last;
  // A name that is not in the attribute table gives 0, and the attribute passed to the constructor
  // then stays.
  if (DWORD attribute = MapAttributeOfName(m_strAttribute)) m_dwAttribute = attribute;
  app().AddAddressHistory(start);
  app().AddAddressHistory(end);
  return TRUE;
}

void CMapChangeDialog::OnOK() {
  UpdateData(TRUE);
  if (AcceptTexts(m_cbStart.GetWindowText(), m_cbEnd.GetWindowText(), ProgramCounterScope())) CDialog::OnOK();
}
