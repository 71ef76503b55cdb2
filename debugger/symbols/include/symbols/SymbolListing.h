// The symbol list's listing: the symbols of one kind whose attribute is chosen and whose
// name matches the pattern, a page of at most 1001 at a time. A page that stops at the
// limit can be followed by the next one, which goes on with the same filters where the
// last stopped; each page searches the store afresh, so other searches in between (the
// change dialog's, the evaluator's) do not disturb it.
#pragma once

#include <vector>

#include "symbols/SymbolRecords.h"

constexpr std::size_t kSymbolPageRows = 1001;

struct SymbolFilter {
  int kind = SYMKIND_PUBLIC;
  bool attributes[kSymbolAttributes] = {true, true, true, true, true, true, true, true, true};  // list order
  CString name;  // the pattern; empty lists every name
  CString unit;  // empty or "*" for every unit
};

struct SymbolPage {
  std::vector<SymbolRow> rows;
  bool more = false;             // stopped at the limit: a further page exists
  bool unitBoxEnabled = false;
};

// The search mask of the filter: the kind's class bits and the chosen attributes' bits.
DWORD SymbolSearchMask(const SymbolFilter& filter);

class CSymbolListing {
 public:
  explicit CSymbolListing(CAsmDbgInfo& store) : m_store(store) {}

  SymbolPage First(const SymbolFilter& filter);
  // The page after the last one; empty when the listing has ended or none began.
  SymbolPage More();

 private:
  SymbolPage page();
  // The matches of one search from the skip-th on; false when the page filled first, the
  // position of the first match not listed then in m_skip.
  bool collect(const CString& unit, bool unitInRow, std::vector<SymbolRow>& rows);

  CAsmDbgInfo& m_store;
  SymbolFilter m_filter;
  bool m_active = false;
  std::vector<CString> m_units;  // of a listing over every unit
  std::size_t m_unitIndex = 0;
  DWORD m_skip = 0;
};
