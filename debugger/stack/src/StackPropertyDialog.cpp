#include "stack/StackPropertyDialog.h"

#include "platform/ui/DataExchange.h"

void CStackPropertyDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_HEXADECIMAL, m_nRadix);
}
