// Hash maps with the class library's face and behaviour: keys hash with its functions
// (a string's bytes as signed chars, h = h * 33 + c; an integer's value shifted right
// by 4), the bucket is hash % bucket count (17 until InitHashTable says otherwise), a new
// entry goes to the head of its bucket, and iteration runs bucket by bucket from 0, each
// bucket head first. Walks over a map therefore meet entries in the same order as the
// original, which the debugger's lists and wild-card searches show to the user.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

inline UINT HashKey(const char* key) {
  UINT hash = 0;
  // char is signed on the original platform: bytes of 0x80 and above add as negatives.
  while (*key) hash = (hash << 5) + hash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key++)));
  return hash;
}

template <class ARG_KEY>
  requires std::is_integral_v<ARG_KEY>
inline UINT HashKey(ARG_KEY key) {
  return static_cast<UINT>(key) >> 4;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
  struct Assoc : __POSITION {
    Assoc* next = nullptr;
    UINT hash = 0;
    KEY key;
    VALUE value{};
  };

 public:
  // The block size of the original's node allocation changes nothing visible.
  explicit CMap(int /*blockSize*/ = 10) {}
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() { RemoveAll(); }

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }
  UINT GetHashTableSize() const { return m_tableSize; }

  // Sets the bucket count; only while the map is empty, as the original requires.
  void InitHashTable(UINT hashSize, bool allocNow = true) {
    assert(m_count == 0 && hashSize > 0);
    m_table.clear();
    m_tableSize = hashSize;
    if (allocNow) m_table.assign(hashSize, nullptr);
  }

  bool Lookup(ARG_KEY key, VALUE& value) const {
    if (const Assoc* a = find(key)) {
      value = a->value;
      return true;
    }
    return false;
  }
  // The value under the key, entered with a default value when absent.
  VALUE& operator[](ARG_KEY key) {
    if (Assoc* a = find(key)) return a->value;
    return insert(key)->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }

  bool RemoveKey(ARG_KEY key) {
    if (m_table.empty()) return false;
    UINT hash = HashKey(key);
    for (Assoc** link = &m_table[hash % m_tableSize]; *link; link = &(*link)->next) {
      if ((*link)->key == key) {
        Assoc* gone = *link;
        *link = gone->next;
        delete gone;
        --m_count;
        return true;
      }
    }
    return false;
  }
  void RemoveAll() {
    for (Assoc*& head : m_table) {
      while (head) {
        Assoc* gone = head;
        head = gone->next;
        delete gone;
      }
    }
    m_count = 0;
  }

  // Walk: pos = GetStartPosition(); while (pos) GetNextAssoc(pos, key, value);
  // a position stays valid until its entry is removed.
  POSITION GetStartPosition() const { return m_count == 0 ? nullptr : firstFrom(0); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    const Assoc* a = static_cast<const Assoc*>(pos);
    assert(a);
    key = a->key;
    value = a->value;
    pos = a->next ? a->next : firstFrom(a->hash % m_tableSize + 1);
  }
  const KEY& GetKeyAt(POSITION pos) const { return static_cast<const Assoc*>(pos)->key; }

 private:
  const Assoc* find(ARG_KEY key) const {
    if (m_table.empty()) return nullptr;
    for (const Assoc* a = m_table[HashKey(key) % m_tableSize]; a; a = a->next)
      if (a->key == key) return a;
    return nullptr;
  }
  Assoc* find(ARG_KEY key) { return const_cast<Assoc*>(std::as_const(*this).find(key)); }
  Assoc* insert(ARG_KEY key) {
    if (m_table.empty()) m_table.assign(m_tableSize, nullptr);
    Assoc* a = new Assoc;
    a->hash = HashKey(key);
    a->key = KEY(key);
    Assoc*& head = m_table[a->hash % m_tableSize];
    a->next = head;
    head = a;
    ++m_count;
    return a;
  }
  POSITION firstFrom(UINT bucket) const {
    for (; bucket < m_table.size(); ++bucket)
      if (m_table[bucket]) return m_table[bucket];
    return nullptr;
  }

  std::vector<Assoc*> m_table;
  UINT m_tableSize = 17;
  int m_count = 0;
};

// The string-to-pointer map: names compared byte for byte, case-sensitively.
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
 public:
  explicit CMapStringToPtr(int blockSize = 10) : CMap(blockSize) {}
};
