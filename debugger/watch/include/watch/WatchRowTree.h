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
};

class CWatchRowTree {
 public:
  // A new row labelled with the text, the last child of the parent (a top-level row
  // without one).
  CWatchRow* InsertRow(const CString& label, CWatchRow* parent = nullptr) {
    auto& list = parent ? parent->children : m_roots;
    list.push_back(std::make_unique<CWatchRow>());
    CWatchRow* row = list.back().get();
    row->texts[WATCH_COL_EXPRESSION] = label;
    row->parent = parent;
    return row;
  }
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
