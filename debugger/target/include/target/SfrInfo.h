// The SFR areas that the target information file names, the SFR name table that the
// device definition fills, and the address order test they share with the windows.
// Plain values and lists in memory; nothing here is stored in a file.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "target/TargetAddress.h"

// TRUE when a lies at or after b: segment first, then offset, both unsigned.
inline BOOL CompareAddressNotLess(const CAddressValue& a, const CAddressValue& b) {
  if (a.m_nSegment != b.m_nSegment) return a.m_nSegment > b.m_nSegment;
  return a.m_dwOffset >= b.m_dwOffset;
}

// One SFR area of the target information file: its name and its first and last byte.
struct CSfrInfoNode {
  CString name;
  CDataAddress start;
  CDataAddress end;

  // A key matches by name, or by a start offset inside the node's offsets (segments are
  // not compared): a key of offset 0 therefore matches any area that starts at 0.
  bool Matches(const CSfrInfoNode& key) const {
    return name == key.name || (key.start.m_dwOffset >= start.m_dwOffset && key.start.m_dwOffset <= end.m_dwOffset);
  }
};

// The SFR areas in the order of the file.
class CSfrAreaInfoCollection : public CList<CSfrInfoNode> {
 public:
  virtual ~CSfrAreaInfoCollection() = default;
  // The first node after `after` (from the head when null) that matches the key, or null.
  POSITION Find(const CSfrInfoNode& key, POSITION after = nullptr) const {
    POSITION pos = after ? after : GetHeadPosition();
    if (after) GetNext(pos);
    while (pos) {
      POSITION at = pos;
      if (GetNext(pos).Matches(key)) return at;
    }
    return nullptr;
  }
};

// One entry of the SFR name table: a name of at most 23 characters, the data offset of
// its byte and the access mark (2 when an access statement named it).
struct SfrNameEntry {
  char name[24] = {};
  DWORD address = 0;
  DWORD accessMark = 0;
};
static_assert(sizeof(SfrNameEntry) == 32);

// The SFR names of one device definition. The searches give what a walk over every
// allocated entry would give (so an empty name, or address 0 when no name has it, finds
// the first unused entry), through indexes of the first entry per name and per address.
class CSfrNameTable {
 public:
  explicit CSfrNameTable(int capacity) : m_capacity(capacity), m_entries(new SfrNameEntry[capacity]()) {
    m_firstBlank = capacity > 0 ? 0 : -1;
  }

  // The index of the new entry; -1 when the table is full (the entry is dropped).
  int Append(const SfrNameEntry& entry) {
    if (m_used >= m_capacity) return -1;
    m_entries[m_used] = entry;
    if (m_indexed) index(m_used);
    return m_used++;
  }
  void Replace(const SfrNameEntry& entry, int index) {
    if (index < 0 || index >= m_capacity) return;
    m_entries[index] = entry;
    m_indexed = false;  // the first entries may have changed anywhere: index afresh
  }
  void SetAccessMark(int index, DWORD mark) {
    if (index < 0 || index >= m_capacity) return;
    if (isBlank(m_entries[index])) m_indexed = false;  // an unused entry becomes a used one
    m_entries[index].accessMark = mark;
  }
  // The first entry of that address; hasTwin is 1 when the next entry has it too.
  const SfrNameEntry* FindByAddress(DWORD address, int& index, int& hasTwin) const {
    hasTwin = 0;
    index = first(byAddress(), address, address == 0);
    if (index < 0) return nullptr;
    hasTwin = index + 1 < m_capacity && m_entries[index + 1].address == address;
    return &m_entries[index];
  }
  // The first entry of exactly that name (case counts), or null with index -1.
  const SfrNameEntry* FindSfrIndexByName(const char* name, int& index) const {
    index = -1;
    if (std::strlen(name) >= sizeof m_entries[0].name) return nullptr;
    index = first(byName(), std::string(name), *name == 0);
    return index < 0 ? nullptr : &m_entries[index];
  }
  int GetCount() const { return m_used; }
  const SfrNameEntry& GetEntry(int i) const { return m_entries[i]; }

 private:
  static bool isBlank(const SfrNameEntry& e) { return e.name[0] == 0 && e.address == 0 && e.accessMark == 0; }

  template <class Map, class Key>
  int first(const Map& map, const Key& key, bool blankMatches) const {
    auto hit = map.find(key);
    int found = hit == map.end() ? -1 : hit->second;
    if (blankMatches && m_firstBlank >= 0 && (found < 0 || m_firstBlank < found)) found = m_firstBlank;
    return found;
  }
  void index(int i) const {
    const SfrNameEntry& e = m_entries[i];
    if (isBlank(e)) {
      if (m_firstBlank < 0 || i < m_firstBlank) m_firstBlank = i;
      return;
    }
    m_byName.emplace(std::string(e.name, strnlen(e.name, sizeof e.name)), i);
    m_byAddress.emplace(e.address, i);
    if (i == m_firstBlank) {
      m_firstBlank = -1;
      for (int j = i + 1; j < m_capacity && m_firstBlank < 0; ++j)
        if (isBlank(m_entries[j])) m_firstBlank = j;
    }
  }
  void reindex() const {
    if (m_indexed) return;
    m_byName.clear();
    m_byAddress.clear();
    m_firstBlank = -1;
    for (int i = m_capacity - 1; i >= 0; --i)
      if (isBlank(m_entries[i])) m_firstBlank = i;
    for (int i = 0; i < m_capacity; ++i)
      if (!isBlank(m_entries[i])) index(i);
    m_indexed = true;
  }
  const std::unordered_map<std::string, int>& byName() const { return reindex(), m_byName; }
  const std::unordered_map<DWORD, int>& byAddress() const { return reindex(), m_byAddress; }

  int m_capacity;
  int m_used = 0;
  std::unique_ptr<SfrNameEntry[]> m_entries;
  mutable bool m_indexed = true;
  mutable int m_firstBlank = -1;
  mutable std::unordered_map<std::string, int> m_byName;
  mutable std::unordered_map<DWORD, int> m_byAddress;
};
