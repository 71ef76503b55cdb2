// The sort is a quicksort without recursion: ranges of more than eight entries are split
// around their middle entry, the larger part waits on an explicit stack and the smaller
// one is taken next; short ranges are finished by moving the largest entry to their end.
#include "SortedItems.h"

#include <cstdlib>
#include <utility>

#include "Pass2.h"

namespace yorva {

namespace {

void selectionSort(Pass2& p, std::uint16_t* a, std::size_t n, ItemCompare compare) {
  for (; n > 1; --n) {
    std::size_t largest = 0;
    for (std::size_t i = 1; i < n; ++i)
      if (compare(p, a[i], a[largest]) > 0) largest = i;
    std::swap(a[largest], a[n - 1]);
  }
}

// Partitions a[lo..hi] around its middle entry; returns the entry's final place.
std::size_t partition(Pass2& p, std::uint16_t* a, std::size_t lo, std::size_t hi, ItemCompare compare) {
  std::swap(a[lo], a[lo + (hi - lo) / 2]);
  std::size_t last = lo;
  for (std::size_t i = lo + 1; i <= hi; ++i)
    if (compare(p, a[i], a[lo]) < 0) std::swap(a[++last], a[i]);
  std::swap(a[lo], a[last]);
  return last;
}

void quickSort(Pass2& p, std::uint16_t* a, std::size_t n, ItemCompare compare) {
  struct Range {
    std::size_t lo, hi;
  };
  Range stack[64];
  int depth = 0;
  Range r{0, n - 1};
  for (;;) {
    if (r.hi - r.lo + 1 <= 8) {
      selectionSort(p, a + r.lo, r.hi - r.lo + 1, compare);
      if (depth == 0) return;
      r = stack[--depth];
      continue;
    }
    std::size_t mid = partition(p, a, r.lo, r.hi, compare);
    Range left{r.lo, mid == r.lo ? r.lo : mid - 1}, right{mid + 1 > r.hi ? r.hi : mid + 1, r.hi};
    bool leftEmpty = mid == r.lo, rightEmpty = mid == r.hi;
    if (leftEmpty && rightEmpty) {
      if (depth == 0) return;
      r = stack[--depth];
    } else if (leftEmpty || rightEmpty) {
      r = leftEmpty ? right : left;
    } else {
      // The smaller part next, the larger one waits: the stack stays logarithmic.
      bool leftLarger = left.hi - left.lo > right.hi - right.lo;
      stack[depth++] = leftLarger ? left : right;
      r = leftLarger ? right : left;
    }
  }
}

}  // namespace

int sorted_iteration_begin(Pass2& p, std::uint16_t first, std::uint16_t end) {
  SortedIteration& s = p.tables.sorted;
  if (end > first) {
    const std::size_t n = end - first;
    if (n > s.capacity) {
      void* grown = std::realloc(s.items, n * sizeof(std::uint16_t));
      // Without the array the walk falls back to counting order; that is no error.
      if (grown) {
        s.items = static_cast<std::uint16_t*>(grown);
        s.capacity = n;
      }
    }
    if (n <= s.capacity) {
      for (std::size_t i = 0; i < n; ++i) s.items[i] = static_cast<std::uint16_t>(first + i);
      s.length = static_cast<std::uint32_t>(n);
      s.next = 0;
      s.sorted = true;
      return 1;
    }
  }
  s.sorted = false;
  s.next = first;
  s.length = end;
  return 0;
}

std::uint16_t sorted_iteration_next(Pass2& p) {
  SortedIteration& s = p.tables.sorted;
  if (s.next >= s.length) return 0;
  std::uint16_t item = s.sorted ? s.items[s.next] : static_cast<std::uint16_t>(s.next);
  ++s.next;
  return item;
}

void sort_items(Pass2& p, std::uint16_t first, std::uint16_t end, ItemCompare compare) {
  if (sorted_iteration_begin(p, first, end)) quickSort(p, p.tables.sorted.items, p.tables.sorted.length, compare);
}

}  // namespace yorva
