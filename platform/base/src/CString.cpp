#include "platform/afx/CString.h"

int CString::Find(char ch) const {
  std::size_t at = m_text.find(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* chars) const {
  std::size_t at = m_text.find_first_of(chars ? chars : "");
  return at == std::string::npos ? -1 : static_cast<int>(at);
}
