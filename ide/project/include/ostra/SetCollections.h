// The two small lists that option sets hold: address ranges kept in order of their start
// address, and build macros kept in order of their names. Both hold values, so copying a
// list copies every node.
#pragma once

#include <cstdint>

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

namespace ostra {

// Addresses are segment * 0x10000 + offset.
struct CAdrsRangeNode {
  std::uint32_t m_dwStart = 0;
  std::uint32_t m_dwEnd = 0;
  friend bool operator==(const CAdrsRangeNode&, const CAdrsRangeNode&) = default;
};

class CAdrsRangeCollection : public CList<CAdrsRangeNode> {
 public:
  // Goes before the first node with a larger start. At the first node with the same start
  // the walk stops: the same end is overwritten, a larger end gets the range before it, a
  // smaller end right after it.
  void InsertInOrder(const CAdrsRangeNode& range);
  bool FindRange(const CAdrsRangeNode& range, CAdrsRangeNode& found) const;
  void RemoveRange(const CAdrsRangeNode& range);
};

struct CBuildMacroNode {
  CString m_strName;
  CString m_strText;
  std::int32_t m_nFlag = 0;  // 1 when the macro was given without text
  friend bool operator==(const CBuildMacroNode&, const CBuildMacroNode&) = default;
};

class CProjectMacroCollection : public CList<CBuildMacroNode> {
 public:
  // Goes before the first node whose name compares greater (byte by byte); a node of the
  // same name takes the new text and flag.
  void InsertOrReplace(const CBuildMacroNode& macro);
};

}  // namespace ostra
