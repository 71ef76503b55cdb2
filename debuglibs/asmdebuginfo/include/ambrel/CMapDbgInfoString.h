// A name-to-pointer map that also carries one resumable wild-card search: "*" matches any
// run of characters, "?" exactly one. A pattern without wild cards is an exact look-up.
// The map never owns what its pointers designate.
#pragma once

#include "ambrel/AmbrelExport.h"
#include "platform/afx/CMap.h"

class AMBREL_API CMapDbgInfoString : public CMapStringToPtr {
 public:
  explicit CMapDbgInfoString(int blockSize = 10);
  ~CMapDbgInfoString();

  // Starts a search; 1 with value set to the first match, else 0.
  BOOL findFirstString(const char* pattern, void*& value);
  // Continues the search; 1 with the next match, 0 when there is none.
  BOOL findNextString(void*& value);
  // 1 when text matches pattern. Quirks kept from the original matcher: after a "*" the
  // match resumes at the first occurrence of the next literal and never retries a later
  // one, and a "?" right after a "*" is absorbed by it.
  static BOOL wildStringChk(const char* pattern, const char* text);

  // Removing the entry that the search would visit next moves the search past it.
  BOOL RemoveKey(const char* key);
  void RemoveAll();

  const CString& lastKey() const { return m_lastKey; }

  template <class T>
  BOOL findFirstString(const char* pattern, T*& value) {
    void* found = nullptr;
    BOOL ok = findFirstString(pattern, found);
    value = static_cast<T*>(found);
    return ok;
  }
  template <class T>
  BOOL findNextString(T*& value) {
    void* found = nullptr;
    BOOL ok = findNextString(found);
    value = static_cast<T*>(found);
    return ok;
  }

 private:
  BOOL scanFrom(void*& value);
  void endSearch();

  POSITION m_searchPos = nullptr;
  CString m_pattern;
  CString m_lastKey;
};
