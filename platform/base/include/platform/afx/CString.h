// A byte string with the class library's familiar face. Bytes pass through unchanged
// (Shift-JIS and EUC names included); comparisons are byte-wise and case-sensitive.
#pragma once

#include <string>
#include <string_view>

#include "platform/afx/AfxTypes.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}
  CString(const char* text, int length) : m_text(text, static_cast<std::size_t>(length < 0 ? 0 : length)) {}
  CString(std::string text) : m_text(std::move(text)) {}
  CString(std::string_view text) : m_text(text) {}

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
  char operator[](int index) const { return GetAt(index); }
  // Index of the first occurrence of ch, or -1.
  int Find(char ch) const;
  int FindOneOf(const char* chars) const;
  int Compare(const char* other) const { return m_text.compare(other ? other : ""); }

  operator const char*() const { return m_text.c_str(); }
  const char* GetString() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }

  CString& operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
  }
  CString& operator+=(char ch) {
    m_text += ch;
    return *this;
  }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
  friend auto operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }

 private:
  std::string m_text;
};
