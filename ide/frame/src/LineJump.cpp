/*
 * Exchanges a line number between m_nLine and the dialog's text.
 */
#include "frame/LineJump.h"

#include <charconv>
#include <climits>
#include <string>

#include "platform/ui/CWinApp.h"

void CLineJump::DoDataExchange(CDataExchange* pDX) {
  CString text = std::to_string(m_nLine).c_str();
  DDX_Text(pDX, 1027, text);
  if (!pDX->m_bSaveAndValidate) return;
  int line = 0;
  const std::string& digits = text.str();
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), line);
  // The whole text must be one number: from_chars takes no leading blank or plus sign, "12a"
  // leaves a rest, and 2147483648 overflows int.
  if (error != std::errc() || end != digits.data() + digits.size() || line < 1) {
    AfxMessageBox("Please enter an integer between 1 and 2147483647.", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  m_nLine = line;
}
