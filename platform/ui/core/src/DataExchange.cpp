#include "platform/ui/DataExchange.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "platform/Path.h"
#include "platform/Text.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UiService.h"

namespace {

template <class Control>
Control* controlOf(CDataExchange* pDX, int id) {
  auto* control = dynamic_cast<Control*>(pDX->PrepareCtrl(id));
  // An exchange with a control the template lacks is the program's fault.
  assert(control && "no control of that id and kind");
  return control;
}

// The framework's refusal of a field: the message, then the exchange ends.
[[noreturn]] void refuse(CDataExchange* pDX, const CString& text) {
  GetUiService().MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION);
  pDX->Fail();
}

}  // namespace

CWnd* CDataExchange::PrepareCtrl(int id) {
  CWnd* control = m_pControls->Find(static_cast<UINT>(id));
  if (auto* c = dynamic_cast<CControl*>(control); c && m_bSaveAndValidate) m_pLastControl = c;
  return control;
}

void CDataExchange::Fail() { throw Refused{}; }

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) { pDX->m_pControls->Bind(static_cast<UINT>(id), control); }

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  CWnd* control = controlOf<CWnd>(pDX, id);
  if (!control) return;
  if (pDX->m_bSaveAndValidate)
    value = control->GetWindowText();
  else
    control->SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  auto* button = controlOf<CButton>(pDX, id);
  if (!button) return;
  if (pDX->m_bSaveAndValidate)
    value = button->GetCheck();
  else
    button->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
  std::vector<CButton*> group = pDX->m_pControls->RadioGroup(static_cast<UINT>(id));
  assert(!group.empty() && "no radio group starts with that id");
  pDX->PrepareCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (group[i]->GetCheck() == BST_CHECKED) value = static_cast<int>(i);
    return;
  }
  for (std::size_t i = 0; i < group.size(); ++i)
    group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
  auto* combo = controlOf<CComboBox>(pDX, id);
  if (!combo) return;
  if (pDX->m_bSaveAndValidate) {
    value = combo->GetWindowText();
    return;
  }
  int entry = combo->FindStringExact(-1, value);
  combo->SetCurSel(entry);
  if (entry == CB_ERR && !combo->IsDropList()) combo->SetWindowText(value);
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  auto* combo = controlOf<CComboBox>(pDX, id);
  if (!combo) return;
  if (pDX->m_bSaveAndValidate)
    index = combo->GetCurSel();
  else
    combo->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
  auto* list = controlOf<CListBox>(pDX, id);
  if (!list) return;
  if (pDX->m_bSaveAndValidate) {
    value = "";
    if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), value);
    return;
  }
  for (int row = 0; row < list->GetCount(); ++row) {
    CString text;
    list->GetText(row, text);
    if (text.GetLength() >= value.GetLength() &&
        platform::equalsNoCase(text.str().substr(0, static_cast<size_t>(value.GetLength())), value.str())) {
      list->SetCurSel(row);
      return;
    }
  }
  list->SetCurSel(-1);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
  CString text;
  if (!pDX->m_bSaveAndValidate) text = platform::format("%d", value);
  DDX_Text(pDX, id, text);
  if (!pDX->m_bSaveAndValidate) return;
  std::string digits = text.str();
  digits.erase(0, digits.find_first_not_of(" \t"));
  digits.erase(digits.find_last_not_of(" \t") + 1);
  char* end = nullptr;
  long number = digits.empty() ? 0 : std::strtol(digits.c_str(), &end, 10);
  if (digits.empty() || *end || number < INT32_MIN || number > INT32_MAX) refuse(pDX, "Please enter an integer.");
  value = static_cast<int>(number);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minValue, int maxValue) {
  if (!pDX->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  refuse(pDX, platform::format("Please enter an integer between %d and %d.", minValue, maxValue));
}
