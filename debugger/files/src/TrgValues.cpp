#include "TrgValues.h"

#include "ConstantExpression.h"
#include "platform/IniProfile.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"

namespace {

constexpr std::size_t kTextLength = 99;  // a value is read into 100 characters

}  // namespace

CTrgValues::CTrgValues(CNqBaseApp& app, const std::string& path)
    : m_app(app), m_file(platform::IniFile::read(path)), m_exp(std::make_unique<CConstantExpression>(&app.m_DbgInfo)) {}

CTrgValues::~CTrgValues() = default;

CString CTrgValues::Text(const char* section, const std::string& key, const char* fallback) const {
  return CString(platform::IniProfile::stringIn(m_file, section, key, fallback, kTextLength));
}

DWORD CTrgValues::Integer(const char* section, const std::string& key, int fallback) const {
  return platform::IniProfile::intIn(m_file, section, key, fallback);
}

BOOL CTrgValues::Address(const char* section, const std::string& key, DWORD& value) const {
  CString text = Text(section, key, "0H");
  if (!m_exp->ExpAddress(text, 0)) return Fault(section, key, text);
  value = static_cast<DWORD>(m_exp->GetAddress());
  return TRUE;
}

BOOL CTrgValues::Number(const char* section, const std::string& key, DWORD& value) const {
  CString text = Text(section, key, "0H");
  if (!m_exp->ExpNumber(text, 0)) return Fault(section, key, text);
  value = static_cast<DWORD>(m_exp->GetNumber());
  return TRUE;
}

BOOL CTrgValues::Range(const char* section, unsigned n, DWORD& start, DWORD& end) const {
  return Address(section, NumberedKey("STARTADRS%u", n), start) && Address(section, NumberedKey("ENDADRS%u", n), end);
}

BOOL CTrgValues::Count(const char* section, DWORD& count) const {
  count = Integer(section, "NUMBER", 0);
  if (count <= kMaxNumberedKeys) return TRUE;
  return Fault(section, "NUMBER", Text(section, "NUMBER"));
}

BOOL CTrgValues::Fault(const char* section, const std::string& key, const CString& text) const {
  CString message = m_app.LoadResourceString(IDS_TRG_INVALID_FORMAT);
  message += CString(platform::format("\n[%s] %s=%s", section, key.c_str(), text.GetString()));
  m_app.ShowMessage(message, kStopStyle, 0);
  return FALSE;
}

CString InsertMessageValue(const CString& text, const CString& value) {
  std::string out = text.str();
  std::size_t at = out.find("%1");
  if (at != std::string::npos) out.replace(at, 2, value.str());
  return CString(out);
}

// The patterns are the readers' own key names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string NumberedKey(const char* pattern, unsigned n) { return platform::format(pattern, n); }

std::string NumberedKey(const char* pattern, unsigned n, unsigned m) { return platform::format(pattern, n, m); }
#pragma GCC diagnostic pop
