// The SFR areas that the target information file names, the SFR name table that the
// device definition fills, and the address order test they share with the windows.
// Plain values and lists in memory; nothing here is stored in a file.
#pragma once

#include <cstring>
#include <memory>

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

// The SFR names of one device definition. Both searches walk every allocated entry, so an
// empty name, or address 0 when no name has it, finds the first unused entry.
class CSfrNameTable {
 public:
  explicit CSfrNameTable(int capacity) : m_capacity(capacity), m_entries(new SfrNameEntry[capacity]()) {}

  // The index of the new entry; -1 when the table is full (the entry is dropped).
  int Append(const SfrNameEntry& entry) {
    if (m_used >= m_capacity) return -1;
    m_entries[m_used] = entry;
    return m_used++;
  }
  void Replace(const SfrNameEntry& entry, int index) {
    if (index >= 0 && index < m_capacity) m_entries[index] = entry;
  }
  // The first entry of that address; hasTwin is 1 when the next entry has it too.
  const SfrNameEntry* FindByAddress(DWORD address, int& index, int& hasTwin) const {
    hasTwin = 0;
    for (index = 0; index < m_capacity; ++index) {
      if (m_entries[index].address != address) continue;
      hasTwin = index + 1 < m_capacity && m_entries[index + 1].address == address;
      return &m_entries[index];
    }
    index = -1;
    return nullptr;
  }
  // The first entry of exactly that name (case counts), or null with index -1.
  const SfrNameEntry* FindSfrIndexByName(const char* name, int& index) const {
    for (index = 0; index < m_capacity; ++index)
      if (std::strncmp(m_entries[index].name, name, sizeof m_entries[index].name) == 0 &&
          std::strlen(name) < sizeof m_entries[index].name)
        return &m_entries[index];
    index = -1;
    return nullptr;
  }
  int GetCount() const { return m_used; }
  const SfrNameEntry& GetEntry(int i) const { return m_entries[i]; }

 private:
  int m_capacity;
  int m_used = 0;
  std::unique_ptr<SfrNameEntry[]> m_entries;
};
