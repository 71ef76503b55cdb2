#include "ambrel/Dichotomy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Item {
  std::uint32_t key;
  int seq;
  std::uint32_t startAdr, endAdr;
  std::uint32_t start() const { return startAdr; }
  std::uint32_t end() const { return endAdr; }
};
struct SharedKey {
  static std::uint32_t of(const Item& i) { return i.key; }
  static constexpr bool unique = false;
};
struct UniqueKey {
  static std::uint32_t of(const Item& i) { return i.key; }
  static constexpr bool unique = true;
};

// "(1 2)" for a leaf, "((1 2) 3 (4 5))" for a page with children.
std::string shape(const DbgPage<Item>* p) {
  if (!p) return "";
  std::vector<std::string> parts;
  for (int i = 0; i <= p->count; ++i) {
    if (p->children[i]) parts.push_back(shape(p->children[i]));
    if (i < p->count) parts.push_back(std::to_string(p->items[i]->key));
  }
  std::string out = "(";
  for (const std::string& part : parts) {
    if (out.size() > 1) out.push_back(' ');
    out.append(part);
  }
  out.push_back(')');
  return out;
}

template <class KEY>
struct Table {
  Dichotomy<Item, KEY> tree;
  std::vector<std::unique_ptr<Item>> items;
  bool add(std::uint32_t key, bool full = false) {
    items.push_back(std::make_unique<Item>(Item{key, static_cast<int>(items.size()), key, key}));
    return full ? tree.insertFull(items.back().get()) : tree.insert(items.back().get());
  }
  std::string cursorKey() const {
    const DbgPage<Item>* p = tree.cursorPage();
    if (!p) return "none";
    if (tree.cursorIndex() >= p->count) return "moved up";
    return std::to_string(p->items[tree.cursorIndex()]->key);
  }
};

// Checks balance and fill: every leaf at one depth, every page but the root 2..4 items.
int checkPages(const DbgPage<Item>* p, bool isRoot) {
  if (!p) return 0;
  EXPECT_LE(p->count, 4);
  EXPECT_GE(p->count, isRoot ? 1 : 2);
  int depth = checkPages(p->children[0], false);
  for (int i = 1; i <= p->count; ++i) EXPECT_EQ(checkPages(p->children[i], false), depth);
  return depth + 1;
}

}  // namespace

TEST(Dichotomy, SplitsAFullPageTwoAndTwo) {
  struct Case {
    std::vector<std::uint32_t> keys;
    const char* shape;
  } cases[] = {
      {{7}, "(7)"},
      {{1, 2, 3, 4, 5}, "((1 2) 3 (4 5))"},
      {{10, 20, 30, 40, 25}, "((10 20) 25 (30 40))"},  // position 2: the new item is the median
      {{10, 20, 30, 40, 50}, "((10 20) 30 (40 50))"},  // position 4: m = 3
      {{10, 20, 30, 40, 35}, "((10 20) 30 (35 40))"},  // position 3: into the new page
      {{10, 20, 30, 40, 15}, "((10 15) 20 (30 40))"},
      {{10, 20, 30, 40, 5}, "((5 10) 20 (30 40))"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "((1 2) 3 (4 5) 6 (7 8 9))"},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1}, "((1 2 3) 4 (5 6) 7 (8 9))"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "((1 2) 3 (4 5) 6 (7 8) 9 (10 11) 12 (13 14))"},
      // The root's fifth separator splits the root itself.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       "(((1 2) 3 (4 5) 6 (7 8)) 9 ((10 11) 12 (13 14) 15 (16 17)))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    Table<SharedKey> t;
    for (std::uint32_t k : c.keys) t.add(k);
    EXPECT_EQ(shape(t.tree.root()), c.shape);
  }
}

TEST(Dichotomy, CursorFollowsTheLastPlacedItem) {
  Table<SharedKey> t;
  EXPECT_EQ(t.cursorKey(), "none");
  t.add(10);
  EXPECT_EQ(t.tree.cursorPage(), t.tree.root());
  EXPECT_EQ(t.tree.cursorIndex(), 0);
  // Within the root page and in ascending order, items go in directly: no path is recorded.
  for (std::uint32_t k : {20, 30, 40}) t.add(k);
  EXPECT_TRUE(t.tree.path().IsEmpty());
  EXPECT_EQ(t.cursorKey(), "40");

  // 25 lands at position 2 and goes up as the median: the cursor no longer designates it.
  t.add(25);
  EXPECT_EQ(t.cursorKey(), "moved up");
  ASSERT_EQ(t.tree.path().GetCount(), 1);
  EXPECT_EQ(t.tree.path().GetHead()->page, t.tree.root());

  t.add(26);
  EXPECT_EQ(t.cursorKey(), "26");
  EXPECT_EQ(shape(t.tree.root()), "((10 20) 25 (26 30 40))");
}

TEST(Dichotomy, DirectInsertionUsesTheSeparatorAfterASplitLeaf) {
  Table<SharedKey> t;
  for (std::uint32_t k : {10, 20, 30, 40, 15}) t.add(k);
  // The split left the cursor (15) at the end of the left leaf; the path's deepest entry is
  // the separator 20, so 17 goes straight in after it.
  EXPECT_EQ(t.cursorKey(), "15");
  ASSERT_EQ(t.tree.path().GetCount(), 1);
  EXPECT_EQ(t.tree.path().GetTail()->page, t.tree.root());
  EXPECT_EQ(t.tree.path().GetTail()->index, 0);
  t.add(17);
  ASSERT_EQ(t.tree.path().GetCount(), 1);
  EXPECT_EQ(t.tree.path().GetTail()->page, t.tree.root());
  EXPECT_EQ(t.cursorKey(), "17");
  // 25 is beyond the separator: a full insertion, which records a new path.
  t.add(25);
  EXPECT_EQ(t.tree.path().GetCount(), 2);
  EXPECT_EQ(t.tree.path().GetHead()->page, t.tree.root());
  EXPECT_NE(t.tree.path().GetTail()->page, t.tree.root());
  EXPECT_EQ(shape(t.tree.root()), "((10 15 17) 20 (25 30 40))");

  // In the middle of a leaf the next item decides.
  Table<SharedKey> m;
  for (std::uint32_t k : {10, 30, 20}) m.add(k);
  ASSERT_EQ(m.tree.path().GetCount(), 1);
  EXPECT_EQ(m.tree.path().GetTail()->index, 1);
  m.add(25);  // direct: the path stays as the full insertion of 20 left it
  EXPECT_EQ(m.tree.path().GetTail()->index, 1);
  EXPECT_EQ(shape(m.tree.root()), "(10 20 25 30)");
}

TEST(Dichotomy, UniqueKeysRefuseADuplicateAndLeaveTheTable) {
  Table<UniqueKey> t;
  for (std::uint32_t k : {1, 2, 3, 4, 5}) EXPECT_TRUE(t.add(k));
  std::string before = shape(t.tree.root());
  std::string cursor = t.cursorKey();
  EXPECT_FALSE(t.add(3));
  EXPECT_FALSE(t.add(5));  // the cursor's own key
  EXPECT_EQ(shape(t.tree.root()), before);
  EXPECT_EQ(t.cursorKey(), cursor);
  EXPECT_TRUE(t.tree.path().IsEmpty());
  EXPECT_TRUE(t.add(6));
}

TEST(Dichotomy, EqualKeysKeepInsertionOrderAcrossPages) {
  Table<SharedKey> t;
  std::vector<std::uint32_t> keys = {5, 1, 5, 3, 5, 5, 2, 5, 9, 5, 5, 4, 5, 7, 5};
  for (std::uint32_t k : keys) t.add(k);
  CList<Item*, Item*> found;
  t.tree.collectKey(5, found);
  std::vector<int> seqs, expected;
  for (POSITION pos = found.GetHeadPosition(); pos;) seqs.push_back(found.GetNext(pos)->seq);
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == 5) expected.push_back(static_cast<int>(i));
  EXPECT_EQ(seqs, expected);
  t.tree.collectKey(6, found);
  EXPECT_TRUE(found.IsEmpty());
}

TEST(Dichotomy, FindsByAddressRangeOnly) {
  Dichotomy<Item, UniqueKey> tree;
  std::vector<Item> items = {{0x100, 0, 0x100, 0x103}, {0x104, 1, 0x104, 0x107}, {0x200, 2, 0x200, 0x20F},
                             {0x300, 3, 0x300, 0x300}, {0x400, 4, 0x400, 0x47F}, {0x500, 5, 0x500, 0x5FF}};
  for (Item& i : items) tree.insert(&i);
  struct Case {
    std::uint32_t address;
    int seq;
  } cases[] = {{0x100, 0}, {0x103, 0}, {0x106, 1}, {0x108, -1}, {0x1FF, -1}, {0x20F, 2},
               {0x300, 3}, {0x301, -1}, {0x47F, 4}, {0x5FF, 5}, {0x600, -1}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    Item* found = tree.findByAddress(c.address);
    EXPECT_EQ(found ? found->seq : -1, c.seq);
  }
}

TEST(Dichotomy, RandomOrdersStayBalancedSortedAndCursorIndependent) {
  std::mt19937 random(12345);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    int count = 1 + static_cast<int>(random() % 300);
    std::uint32_t range = 1 + random() % 500;
    std::vector<std::uint32_t> keys(static_cast<std::size_t>(count));
    for (auto& k : keys) k = random() % range;
    // Mostly ascending runs, as loading delivers them, broken by random jumps.
    if (round % 2) std::sort(keys.begin(), keys.begin() + count / 2);
    Table<SharedKey> withCursor, fullOnly;
    for (std::uint32_t k : keys) {
      withCursor.add(k);
      fullOnly.add(k, true);
    }
    EXPECT_EQ(shape(withCursor.tree.root()), shape(fullOnly.tree.root()));
    checkPages(withCursor.tree.root(), true);
    std::vector<std::pair<std::uint32_t, int>> walked, expected;
    withCursor.tree.forEach([&](Item* i) { walked.emplace_back(i->key, i->seq); });
    for (std::size_t i = 0; i < keys.size(); ++i) expected.emplace_back(keys[i], static_cast<int>(i));
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
    EXPECT_EQ(walked, expected);
  }
}
