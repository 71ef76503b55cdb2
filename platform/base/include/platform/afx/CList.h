// Doubly linked lists with the class library's face: a POSITION designates a node and
// stays valid until that node is removed, so callers can walk and edit at once.
#pragma once

#include <cassert>
#include <type_traits>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
  struct Node : __POSITION {
    Node* next = nullptr;
    Node* prev = nullptr;
    TYPE data;
    explicit Node(ARG_TYPE value) : data(value) {}
  };

 public:
  CList() = default;
  CList(const CList& other) { AddTail(other); }
  CList& operator=(const CList& other) {
    if (this != &other) {
      RemoveAll();
      AddTail(other);
    }
    return *this;
  }
  ~CList() { RemoveAll(); }

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }

  POSITION AddHead(ARG_TYPE value) { return link(new Node(value), nullptr, m_head); }
  POSITION AddTail(ARG_TYPE value) { return link(new Node(value), m_tail, nullptr); }
  void AddTail(const CList& other) {
    for (Node* n = other.m_head; n; n = n->next) AddTail(n->data);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE value) {
    Node* at = node(pos);
    return link(new Node(value), at, at->next);
  }
  POSITION InsertBefore(POSITION pos, ARG_TYPE value) {
    Node* at = node(pos);
    return link(new Node(value), at->prev, at);
  }

  TYPE& GetHead() { return m_head->data; }
  const TYPE& GetHead() const { return m_head->data; }
  TYPE& GetTail() { return m_tail->data; }
  const TYPE& GetTail() const { return m_tail->data; }
  POSITION GetHeadPosition() const { return m_head; }
  POSITION GetTailPosition() const { return m_tail; }

  // Returns the element at pos and moves pos to the next one (null past the end).
  TYPE& GetNext(POSITION& pos) {
    Node* n = node(pos);
    pos = n->next;
    return n->data;
  }
  const TYPE& GetNext(POSITION& pos) const {
    Node* n = node(pos);
    pos = n->next;
    return n->data;
  }
  TYPE& GetAt(POSITION pos) { return node(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return node(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE value) { node(pos)->data = value; }

  TYPE RemoveHead() {
    assert(m_head);
    TYPE value = m_head->data;
    RemoveAt(m_head);
    return value;
  }
  TYPE RemoveTail() {
    assert(m_tail);
    TYPE value = m_tail->data;
    RemoveAt(m_tail);
    return value;
  }
  void RemoveAt(POSITION pos) {
    Node* n = node(pos);
    (n->prev ? n->prev->next : m_head) = n->next;
    (n->next ? n->next->prev : m_tail) = n->prev;
    delete n;
    --m_count;
  }
  void RemoveAll() {
    while (m_head) {
      Node* n = m_head;
      m_head = n->next;
      delete n;
    }
    m_tail = nullptr;
    m_count = 0;
  }

  // The position of the first element equal to value at or after startAfter's successor.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    Node* n = startAfter ? node(startAfter)->next : m_head;
    for (; n; n = n->next)
      if (n->data == value) return n;
    return nullptr;
  }

 private:
  static Node* node(POSITION pos) {
    assert(pos);
    return static_cast<Node*>(pos);
  }
  POSITION link(Node* n, Node* prev, Node* next) {
    n->prev = prev;
    n->next = next;
    (prev ? prev->next : m_head) = n;
    (next ? next->prev : m_tail) = n;
    ++m_count;
    return n;
  }

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  int m_count = 0;
};

using CPtrList = CList<void*, void*>;
using CStringList = CList<CString, const CString&>;

// A list of typed pointers; the base class names the untyped list it stands for.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public CList<TYPE, TYPE> {
  static_assert(std::is_pointer_v<TYPE>, "CTypedPtrList holds pointers");
  static_assert(std::is_same_v<BASE_CLASS, CPtrList>, "CTypedPtrList stands for a CPtrList");
};
