// Growable arrays with the class library's face, on std::vector.
#pragma once

#include <cassert>
#include <vector>

#include "platform/afx/AfxTypes.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }
  // New elements are value-initialised (0 for numbers and pointers).
  void SetSize(int size) { m_items.resize(static_cast<std::size_t>(size < 0 ? 0 : size)); }
  int Add(ARG_TYPE value) {
    m_items.push_back(value);
    return GetUpperBound();
  }
  const TYPE& GetAt(int index) const { return m_items.at(checked(index)); }
  TYPE& ElementAt(int index) { return m_items.at(checked(index)); }
  void SetAt(int index, ARG_TYPE value) { m_items.at(checked(index)) = value; }
  // Sets the element, growing the array when the index lies past its end.
  void SetAtGrow(int index, ARG_TYPE value) {
    if (index >= GetSize()) SetSize(index + 1);
    SetAt(index, value);
  }
  TYPE& operator[](int index) { return ElementAt(index); }
  const TYPE& operator[](int index) const { return GetAt(index); }
  void RemoveAt(int index) { m_items.erase(m_items.begin() + checked(index)); }
  void RemoveAll() { m_items.clear(); }

 private:
  static std::size_t checked(int index) {
    assert(index >= 0);
    return static_cast<std::size_t>(index);
  }
  std::vector<TYPE> m_items;
};

using CDWordArray = CArray<DWORD, DWORD>;
