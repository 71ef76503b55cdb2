#include "ambrel/CMapDbgInfoString.h"

#include <cstring>

CMapDbgInfoString::CMapDbgInfoString(int blockSize) : CMapStringToPtr(blockSize) {}

CMapDbgInfoString::~CMapDbgInfoString() = default;

BOOL CMapDbgInfoString::findFirstString(const char* pattern, void*& value) {
  m_pattern = pattern;
  m_searchPos = nullptr;
  // The empty pattern matches nothing, not even an entry with an empty name.
  if (!m_pattern.IsEmpty()) {
    if (m_pattern.FindOneOf("*?") < 0) {
      if (Lookup(m_pattern, value)) {
        m_lastKey = m_pattern;
        return TRUE;
      }
    } else {
      m_searchPos = GetStartPosition();
      if (scanFrom(value)) return TRUE;
    }
  }
  endSearch();
  return FALSE;
}

BOOL CMapDbgInfoString::findNextString(void*& value) {
  return m_searchPos ? scanFrom(value) : FALSE;
}

BOOL CMapDbgInfoString::scanFrom(void*& value) {
  while (m_searchPos) {
    CString key;
    void* candidate = nullptr;
    GetNextAssoc(m_searchPos, key, candidate);
    if (wildStringChk(m_pattern, key)) {
      value = candidate;
      m_lastKey = key;
      return TRUE;
    }
  }
  return FALSE;
}

void CMapDbgInfoString::endSearch() {
  m_pattern.Empty();
  m_searchPos = nullptr;
}

BOOL CMapDbgInfoString::RemoveKey(const char* key) {
  if (m_searchPos && GetKeyAt(m_searchPos) == key) {
    CString skipped;
    void* ignored = nullptr;
    GetNextAssoc(m_searchPos, skipped, ignored);
  }
  return CMapStringToPtr::RemoveKey(key);
}

void CMapDbgInfoString::RemoveAll() {
  m_searchPos = nullptr;
  CMapStringToPtr::RemoveAll();
}

BOOL CMapDbgInfoString::wildStringChk(const char* pattern, const char* text) {
  const std::size_t n = std::strlen(pattern), m = std::strlen(text);
  if (n == 0 || m == 0) return FALSE;
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (pattern[i] == '*') {
      while (i < n && (pattern[i] == '*' || pattern[i] == '?')) ++i;
      if (i == n) {
        j = m;
      } else {
        while (j < m && text[j] != pattern[i]) ++j;
      }
    } else if (pattern[i] != '?' && pattern[i] != text[j]) {
      break;
    } else {
      ++i;
      ++j;
    }
  }
  return (i == n && j == m) || (i + 1 == n && pattern[i] == '*' && j == m);
}
