// Code memory for the disassembler's tests: a table of words, an address without a
// word fails to read; and the symbol records the tests put into the store.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "tavika/CTavika.h"

class TableDasm : public CTavika {
 public:
  explicit TableDasm(CAsmDbgInfo* store = nullptr) : CTavika(store) {}
  std::map<DWORD, WORD> memory;

  template <class Words>
  void place(DWORD address, const Words& words) {
    for (WORD w : words) memory[address] = w, address += 2;
  }
  void place(DWORD address, std::initializer_list<WORD> words) { place<std::initializer_list<WORD>>(address, words); }
  BOOL ReadCodeWord(DWORD address, WORD* word) override {
    auto it = memory.find(address);
    if (it == memory.end()) return 0;
    *word = it->second;
    return 1;
  }
  std::string text() const {
    CString s;
    GetDasmStr(s);
    return s.str();
  }
};

inline symInfo sym(const char* name, BYTE type, BYTE segment, DWORD value) {
  symInfo s;
  s.name = name;
  s.type = type;
  s.segment = segment;
  s.value = value;
  return s;
}

// Words as "9012 1234 " for failure messages.
inline std::string hex(const std::vector<WORD>& words) {
  std::string out;
  char buffer[8];
  for (WORD w : words) std::snprintf(buffer, sizeof buffer, "%04X ", w), out += buffer;
  return out;
}
