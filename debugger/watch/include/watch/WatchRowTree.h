// The rows of a watch tab without a window: a tree of rows, each with the five column
// texts (Expression, Value, Type, Memory, Address) and the watch item it shows. The
// tree-list view draws it; the row builder and the refresh walk fill it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/afx/CString.h"
#include "watch/WatchItemNode.h"

enum WatchColumn { WATCH_COL_EXPRESSION, WATCH_COL_VALUE, WATCH_COL_TYPE, WATCH_COL_MEMORY, WATCH_COL_ADDRESS };
constexpr int kWatchColumns = 5;
// The top-level rows one tab holds.
constexpr int kMaxWatchRows = 254;

struct CWatchRow {
  std::array<CString, kWatchColumns> texts;
  std::unique_ptr<CWatchItemNode> item;
  CWatchRow* parent = nullptr;
  std::vector<std::unique_ptr<CWatchRow>> children;
  BOOL expanded = FALSE;  // the tree shows the child rows
};

class CWatchRowTree {
 public:
  // A new row labelled with the text, the last child of the parent (a top-level row
  // without one).
  CWatchRow* InsertRow(const CString& label, CWatchRow* parent = nullptr) {
    return InsertRowAt(label, parent, static_cast<int>(Siblings(parent).size()));
  }
  // A new row labelled with the text at the index among the parent's children (0 first).
  CWatchRow* InsertRowAt(const CString& label, CWatchRow* parent, int index) {
    auto& list = Siblings(parent);
    auto it = list.insert(list.begin() + index, std::make_unique<CWatchRow>());
    CWatchRow* row = it->get();
    row->texts[WATCH_COL_EXPRESSION] = label;
    row->parent = parent;
    return row;
  }
  // The place of the row among its siblings, -1 for a row of another tree.
  int IndexOf(const CWatchRow* row) const {
    const auto& list = row->parent ? row->parent->children : m_roots;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == row) return static_cast<int>(i);
    return -1;
  }
  // The children of the parent, the top-level rows without one.
  std::vector<std::unique_ptr<CWatchRow>>& Siblings(CWatchRow* parent) { return parent ? parent->children : m_roots; }
  // Removes the row with its subtree.
  void DeleteRow(CWatchRow* row) {
    auto& list = row->parent ? row->parent->children : m_roots;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == row) {
        list.erase(it);
        return;
      }
  }
  void DeleteChildren(CWatchRow* row) { row->children.clear(); }
  void DeleteAll() { m_roots.clear(); }

  const std::vector<std::unique_ptr<CWatchRow>>& Roots() const { return m_roots; }
  int CountRoots() const { return static_cast<int>(m_roots.size()); }

 private:
  std::vector<std::unique_ptr<CWatchRow>> m_roots;
};
