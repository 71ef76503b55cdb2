// Ordered walks over the item numbers first .. end-1 of a kind: in a sorted order when the
// number array can be had, else in plain counting order. Item number 0 is never delivered,
// since 0 ends the walk.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

struct SortedIteration {
  std::uint16_t* items = nullptr;
  std::size_t capacity = 0;  // in entries
  std::uint32_t length = 0;
  std::uint32_t next = 0;
  bool sorted = false;
};

// A comparator returns a negative value when its first item comes first.
using ItemCompare = int (*)(Pass2& p, std::uint16_t a, std::uint16_t b);

// 1 when the walk will be in the number array (sorted mode), 0 for plain counting.
int sorted_iteration_begin(Pass2& p, std::uint16_t first, std::uint16_t end);
// The next item number, or 0 at the end.
std::uint16_t sorted_iteration_next(Pass2& p);
// sorted_iteration_begin, then the number array sorted with the comparator.
void sort_items(Pass2& p, std::uint16_t first, std::uint16_t end, ItemCompare compare);

}  // namespace yorva
