// The values of a target information file (and of its segment-list files) as the
// debugger reads them: the file read once, texts of at most 99 characters, profile
// integers, and numbers and addresses written as expressions ("1234H").
#pragma once

#include <memory>
#include <string>

#include "platform/IniFile.h"
#include "shell/NqBaseApp.h"

class CJ5AnlyExp;

constexpr UINT kStopStyle = 0x1010;   // stop icon, system-modal
constexpr DWORD kMaxNumberedKeys = 4096;  // a larger NUMBER is a damaged file

class CTrgValues {
 public:
  CTrgValues(CNqBaseApp& app, const std::string& path);
  ~CTrgValues();

  CString Text(const char* section, const std::string& key, const char* fallback = "") const;
  DWORD Integer(const char* section, const std::string& key, int fallback) const;
  // The low 32 bits of the expression (default "0H"); FALSE after message 7175, which
  // names the key, when the text does not evaluate.
  BOOL Address(const char* section, const std::string& key, DWORD& value) const;
  BOOL Number(const char* section, const std::string& key, DWORD& value) const;
  // The addresses of STARTADRS<n> and ENDADRS<n>.
  BOOL Range(const char* section, unsigned n, DWORD& start, DWORD& end) const;
  // The section's NUMBER; FALSE after message 7175 when it exceeds kMaxNumberedKeys.
  BOOL Count(const char* section, DWORD& count) const;

  CNqBaseApp& app() const { return m_app; }

 private:
  BOOL Fault(const char* section, const std::string& key, const CString& text) const;

  CNqBaseApp& m_app;
  platform::IniFile m_file;
  std::unique_ptr<CJ5AnlyExp> m_exp;
};

// The text with its first "%1" replaced by the value.
CString InsertMessageValue(const CString& text, const CString& value);
// "Key%d" with the number.
std::string NumberedKey(const char* pattern, unsigned n);
std::string NumberedKey(const char* pattern, unsigned n, unsigned m);
