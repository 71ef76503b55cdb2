// Paged sorted tables: the balanced multiway trees ("dichotomies") that the debug stores
// keep every table searched by address or by line number in. A page holds at most four
// items and five children and splits two-and-two when full.
//
// Items arriving in ascending key order are the common case, so every table keeps an
// insertion cursor (the leaf page and index where the last item came to rest) and the path
// of the last full insertion; an item that belongs right after the cursor in the same leaf
// is placed there without a descent. Direct and full insertion give the same tree: the
// cursor only saves time. Equal keys go after the ones already present, except in tables
// with unique keys, which refuse them.
//
// Invariant: the cursor, when set, designates a leaf; the path list is empty unless it
// describes the last full insertion, and is emptied whenever the cursor is dropped.
#pragma once

#include <cstdint>

#include "platform/afx/CList.h"

template <class ITEM>
struct DbgPage {
  static constexpr int kItems = 4;
  std::int32_t count = 0;
  ITEM* items[kItems] = {};
  DbgPage* children[kItems + 1] = {};
};

// One page passed by a full insertion, and the item index it was passed at.
template <class ITEM>
struct DbgPagePath {
  DbgPage<ITEM>* page;
  std::int32_t index;
};

// The result of one level of a full insertion.
enum INSERT_FLAG { INSERT_PRESENT = 0, INSERT_GROW = 1, INSERT_DONE = 2 };

// KEY supplies: static std::uint32_t of(const ITEM&); static constexpr bool unique.
// Look-ups by address need ITEM to have start() and end() (inclusive).
template <class ITEM, class KEY>
class Dichotomy {
 public:
  using Page = DbgPage<ITEM>;
  using Path = DbgPagePath<ITEM>;
  using PathList = CTypedPtrList<CPtrList, Path*>;

  Dichotomy() = default;
  Dichotomy(const Dichotomy&) = delete;
  Dichotomy& operator=(const Dichotomy&) = delete;
  // Frees the pages; items are the owner's (see release).
  ~Dichotomy() { release(false); }

  // Adds an item with the cursor rule; false (item not taken) when the table has unique
  // keys and the key is present already.
  bool insert(ITEM* item) {
    if (!m_cursorPage) return insertFull(item);
    if (m_cursorPage->count < Page::kItems && fitsAfterCursor(KEY::of(*item))) {
      placeItem(m_cursorPage, m_cursorIndex + 1, item, nullptr);
      m_last = item;
      return true;
    }
    clearPath();
    return insertFull(item);
  }

  // Insertion from the root; a root split makes a new root.
  bool insertFull(ITEM* item) {
    ITEM* median = nullptr;
    Page* right = nullptr;
    INSERT_FLAG flag = insertSub(m_root, item, median, right);
    if (flag == INSERT_PRESENT) {
      clearPath();
      return false;
    }
    if (flag == INSERT_GROW) {
      Page* root = new Page;
      root->count = 1;
      root->items[0] = median;
      root->children[0] = m_root;
      root->children[1] = right;
      if (m_root) {
        pushPath(root, 0);
      } else {
        m_cursorPage = root;
        m_cursorIndex = 0;
      }
      m_root = root;
    }
    m_last = item;
    return true;
  }

  // The item whose start..end holds the address, found by the descent that skips items
  // ending below it; relies on the items not overlapping.
  ITEM* findByAddress(std::uint32_t address) const {
    for (const Page* p = m_root; p;) {
      int i = 0;
      while (i < p->count && p->items[i]->end() < address) ++i;
      if (i < p->count && p->items[i]->start() <= address) return p->items[i];
      p = p->children[i];
    }
    return nullptr;
  }

  // Every item of the key, in table order (insertion order among equal keys).
  template <class LIST>
  void collectKey(std::uint32_t key, LIST& out) const {
    out.RemoveAll();
    for (const Page* p = m_root; p;) {
      int i = 0;
      while (i < p->count && KEY::of(*p->items[i]) < key) ++i;
      if (i == p->count || KEY::of(*p->items[i]) != key) {
        p = p->children[i];
        continue;
      }
      for (; i < p->count && KEY::of(*p->items[i]) == key; ++i) {
        collectSubtree(p->children[i], key, out);
        out.AddTail(p->items[i]);
      }
      if (i < p->count) {
        collectSubtree(p->children[i], key, out);
        return;
      }
      p = p->children[i];
    }
  }

  // Visits the items in ascending order.
  template <class FN>
  void forEach(FN&& fn) const {
    walk(m_root, fn);
  }

  // Frees every page, and the items too when the table owns them; empties the table.
  void release(bool deleteItems) {
    releaseSub(m_root, deleteItems);
    m_root = nullptr;
    dropCursor();
  }

  // Forgets the cursor and the path (the table stays as it is).
  void dropCursor() {
    m_cursorPage = nullptr;
    m_cursorIndex = 0;
    m_last = nullptr;
    clearPath();
  }
  void clearPath() {
    while (!m_path.IsEmpty()) delete m_path.RemoveHead();
  }

  const Page* root() const { return m_root; }
  Page* root() { return m_root; }
  const Page* cursorPage() const { return m_cursorPage; }
  int cursorIndex() const { return m_cursorIndex; }
  const PathList& path() const { return m_path; }
  // The item the last successful insertion placed, until the cursor is dropped.
  ITEM* lastInserted() const { return m_last; }

 private:
  static std::uint32_t keyAt(const Page* p, int i) { return KEY::of(*p->items[i]); }

  // Number of leading items that sort before a new item of this key.
  static int positionOf(const Page* p, std::uint32_t key) {
    int i = 0;
    while (i < p->count && (KEY::unique ? keyAt(p, i) < key : keyAt(p, i) <= key)) ++i;
    return i;
  }

  // One level of the full insertion; on grow, median and right are handed up.
  INSERT_FLAG insertSub(Page* page, ITEM* item, ITEM*& median, Page*& right) {
    if (!page) {
      median = item;
      right = nullptr;
      return INSERT_GROW;
    }
    std::uint32_t key = KEY::of(*item);
    int i = positionOf(page, key);
    if (KEY::unique && i < page->count && keyAt(page, i) == key) return INSERT_PRESENT;
    ITEM* up = nullptr;
    Page* upRight = nullptr;
    INSERT_FLAG flag = insertSub(page->children[i], item, up, upRight);
    if (flag != INSERT_GROW) {
      if (flag == INSERT_DONE) pushPath(page, i);
      return flag;
    }
    if (page->count < Page::kItems) {
      placeItem(page, i, up, upRight);
      pushPath(page, i);
      return INSERT_DONE;
    }
    split(page, i, up, upRight, median, right);
    return INSERT_GROW;
  }

  // Puts item at index i with its right child; an item placed with no right child (a
  // leaf's) becomes the cursor.
  void placeItem(Page* page, int i, ITEM* item, Page* right) {
    for (int k = page->count; k > i; --k) {
      page->items[k] = page->items[k - 1];
      page->children[k + 1] = page->children[k];
    }
    page->items[i] = item;
    page->children[i + 1] = right;
    ++page->count;
    if (!right) {
      m_cursorPage = page;
      m_cursorIndex = i;
    }
  }

  // Splits a full page while placing item (with its right child) at index i; the new
  // right page and the median go up. Both pages keep two items.
  void split(Page* page, int i, ITEM* item, Page* itemRight, ITEM*& median, Page*& right) {
    const int m = i < 3 ? 2 : 3;
    Page* fresh = new Page;
    for (int k = m; k < Page::kItems; ++k) {
      fresh->items[k - m] = page->items[k];
      page->items[k] = nullptr;
    }
    for (int k = m + 1; k <= Page::kItems; ++k) {
      fresh->children[k - m] = page->children[k];
      page->children[k] = nullptr;
    }
    fresh->count = Page::kItems - m;
    page->count = m;
    if (i < 3)
      placeItem(page, i, item, itemRight);
    else
      placeItem(fresh, i - m, item, itemRight);
    int last = page->count - 1;
    median = page->items[last];
    fresh->children[0] = page->children[last + 1];
    page->items[last] = nullptr;
    page->children[last + 1] = nullptr;
    page->count = last;
    if (itemRight) pushPath(fresh, fresh->count);
    right = fresh;
  }

  // True when an item of this key belongs right after the cursor in the cursor's leaf.
  bool fitsAfterCursor(std::uint32_t key) const {
    const Page* p = m_cursorPage;
    int c = m_cursorIndex;
    // The cursor's item may have moved up as the median of a split.
    if (c >= p->count) return false;
    if (KEY::unique ? key <= keyAt(p, c) : key < keyAt(p, c)) return false;
    if (c + 1 < p->count) return key < keyAt(p, c + 1);
    if (m_path.IsEmpty()) return p == m_root;
    // The deepest entry, recorded first, sits at the tail of the list.
    const Path* deepest = m_path.GetTail();
    return deepest->index < deepest->page->count && key < keyAt(deepest->page, deepest->index);
  }

  void pushPath(Page* page, int index) { m_path.AddHead(new Path{page, index}); }

  template <class LIST>
  static void collectSubtree(const Page* p, std::uint32_t key, LIST& out) {
    if (!p) return;
    for (int i = 0; i < p->count; ++i) {
      collectSubtree(p->children[i], key, out);
      if (KEY::of(*p->items[i]) == key) out.AddTail(p->items[i]);
    }
    collectSubtree(p->children[p->count], key, out);
  }

  template <class FN>
  static void walk(const Page* p, FN& fn) {
    if (!p) return;
    for (int i = 0; i < p->count; ++i) {
      walk(p->children[i], fn);
      fn(p->items[i]);
    }
    walk(p->children[p->count], fn);
  }

  static void releaseSub(Page* p, bool deleteItems) {
    if (!p) return;
    for (int i = 0; i <= p->count; ++i) releaseSub(p->children[i], deleteItems);
    if (deleteItems)
      for (int i = 0; i < p->count; ++i) delete p->items[i];
    delete p;
  }

  Page* m_root = nullptr;
  Page* m_cursorPage = nullptr;
  int m_cursorIndex = 0;
  ITEM* m_last = nullptr;
  PathList m_path;
};
