#include "memory/MemoryChangeWrites.h"

#include <algorithm>

#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

// The attribute of what a dialog writes.
constexpr DWORD kWritten = 0x20;

bool isWord(const MemoryChange& change, DWORD value) { return change.wordsOnly || change.instruction || value > 0xFF; }

// One value at the current address. A word at an odd address goes byte by byte: the
// memory objects would put it at the even address below. room: the bytes left up to the
// end address (a word with room for one leaves its low byte).
template <class Memory>
void putValue(Memory& memory, DWORD at, DWORD value, bool word, DWORD room) {
  const BYTE low = static_cast<BYTE>(value), high = static_cast<BYTE>(value >> 8);
  if (!word || room < 2) {
    memory.WriteByte(CCodeByteCell(low, kWritten));
  } else if (at % 2 == 0) {
    memory.WriteWord(CMemWord(static_cast<WORD>(value), kWritten));
  } else {
    memory.WriteByte(CCodeByteCell(low, kWritten));
    memory.WriteByte(CCodeByteCell(high, kWritten));
  }
}

// A write failed: status 1 only says it reached the last byte of its segment.
template <class Memory>
bool writeFailed(const Memory& memory) {
  return !memory.IsOk() && memory.m_wStatus != TARGET_END;
}

// The values in turn over [first, last], the list starting again when used up; every
// position is tried, whatever a write answers (or, with stopOnFailure, until one fails).
template <class Address, class Memory>
int repeatValues(Memory& memory, DWORD first, DWORD last, const MemoryChange& change, bool stopOnFailure) {
  int count = 0;
  for (DWORD at = first; at <= last;) {
    for (DWORD value : change.values) {
      if (at > last) break;
      const bool word = isWord(change, value);
      memory.Seek(Address(at));
      putValue(memory, at, value, word, last - at + 1);
      ++count;
      if (stopOnFailure && writeFailed(memory)) return count;
      at += word && last > at ? 2 : 1;
    }
  }
  return count;
}

// The values once from the positioned start, stopping after a failed write.
template <class Memory>
int writeOnce(Memory& memory, DWORD start, const MemoryChange& change) {
  int count = 0;
  DWORD at = start;
  for (DWORD value : change.values) {
    if (!memory.IsOk()) break;
    const bool word = isWord(change, value);
    putValue(memory, at, value, word, 2);
    at += word ? 2 : 1;
    ++count;
  }
  return count;
}

// One word over [first, last] as a word fill lays it (low bytes at even addresses), but
// never outside the range: the memories' word fills cover whole words, so a range that
// starts or ends inside a word gets that byte alone.
template <class Address, class Memory, class AlignedFill>
void fillWordWithin(Memory& memory, DWORD first, DWORD last, WORD value, AlignedFill alignedFill) {
  const BYTE low = static_cast<BYTE>(value), high = static_cast<BYTE>(value >> 8);
  if (first % 2 == 1) {
    memory.Seek(Address(first)).WriteByte(CCodeByteCell(high, kWritten));
    if (first++ == last) return (void)memory.WriteThrough();
  }
  if (last % 2 == 0) {
    memory.Seek(Address(last)).WriteByte(CCodeByteCell(low, kWritten));
    if (last-- == first) return (void)memory.WriteThrough();
  }
  memory.WriteThrough();
  alignedFill(first, last);
}

template <class Range, class Map>
std::vector<LinearRange> clipToWritable(const Map* map, DWORD first, DWORD last) {
  std::vector<LinearRange> ranges;
  for (POSITION pos = map ? map->GetHeadPosition() : nullptr; pos;) {
    const Range& range = map->GetNext(pos);
    if (!IsCodeAccessible(range.attribute)) continue;
    const DWORD from = std::max(first, range.start.GetLinear()), to = std::min(last, range.end.GetLinear());
    if (from <= to) ranges.push_back({from, to});
  }
  return ranges;
}

template <class Address, class Memory>
int repeatWordsOverRanges(Memory& memory, const std::vector<LinearRange>& ranges, const std::vector<DWORD>& values,
                          bool stopOnFailure) {
  MemoryChange words;
  words.values = values;
  words.wordsOnly = true;
  int count = 0;
  for (const LinearRange& r : ranges) count += repeatValues<Address>(memory, r.first, r.last, words, stopOnFailure);
  return count;
}

}  // namespace

bool RepeatsChange(const MemoryChange& change, bool belvoran) { return change.values.size() > 1 || belvoran; }

int WriteCodeChange(CCodeMemoryAccess& memory, const MemoryChange& change, bool belvoran) {
  if (!memory.Seek(CCodeAddress(change.start)).IsOk()) return -1;
  if (!change.hasEnd) return writeOnce(memory, change.start, change);
  if (RepeatsChange(change, belvoran)) {
    const int count = repeatValues<CCodeAddress>(memory, change.start, change.end, change, false);
    memory.WriteThrough();
    return count;
  }
  const DWORD value = change.values.front();
  const CMemWord word(static_cast<WORD>(value), kWritten);
  if (isWord(change, value))
    fillWordWithin<CCodeAddress>(memory, change.start, change.end, word.m_wValue, [&](DWORD first, DWORD last) {
      memory.FillRangeWord(CCodeAddress(first), CCodeAddress(last), word);
    });
  else
    memory.FillRange(CCodeAddress(change.start), CCodeAddress(change.end),
                     CCodeByteCell(static_cast<BYTE>(value), kWritten));
  return 1;
}

int WriteGeneralChange(CGeneralMemoryAccess& memory, const MemoryChange& change, bool belvoran) {
  if (!memory.Seek(CGeneralAddress(change.start)).IsOk()) return -1;
  if (!change.hasEnd) {
    const int count = writeOnce(memory, change.start, change);
    memory.FlushChanges();
    return count;
  }
  if (RepeatsChange(change, belvoran)) {
    const int count = repeatValues<CGeneralAddress>(memory, change.start, change.end, change, false);
    memory.WriteThrough();
    return count;
  }
  const DWORD value = change.values.front();
  const CMemWord word(static_cast<WORD>(value), kWritten);
  if (isWord(change, value))
    fillWordWithin<CGeneralAddress>(memory, change.start, change.end, word.m_wValue, [&](DWORD first, DWORD last) {
      memory.Seek(CGeneralAddress(first)).FillWord(word, last - first + 1);
    });
  else
    memory.Fill(CCodeByteCell(static_cast<BYTE>(value), kWritten), change.end - change.start + 1);
  return 1;
}

namespace {

// The range's repeat in data memory: the values in turn from the start, the list starting
// again when used up, the object positioned afresh at each turn and at each segment start
// (its current address never leaves its segment). The walk ends at the end address or at
// the data map's end, whichever comes first, so an end of FF:FFFF, after which the next
// address would wrap to 0, ends it as well.
void repeatDataValues(CDataMemoryAccess& memory, const MemoryChange& change) {
  const DWORD last = std::min(change.end, DataMapLastAddress());
  for (DWORD at = change.start; at <= last;) {
    memory.Seek(CDataAddress(at));
    for (DWORD value : change.values) {
      if (at > last) break;
      if ((at & 0xFFFF) == 0 && at != change.start) memory.Seek(CDataAddress(at));
      memory.WriteByte(CByteCell(static_cast<BYTE>(value), kWritten));
      ++at;
    }
  }
  memory.FlushBlock();
}

}  // namespace

BOOL WriteDataChange(CDataMemoryAccess& memory, const MemoryChange& change, int debugMode, bool belvoran) {
  if (!memory.Seek(CDataAddress(change.start)).IsOk()) return FALSE;
  if (!change.hasEnd) {
    for (DWORD value : change.values) {
      if (!memory.IsOk()) break;
      memory.WriteByte(CByteCell(static_cast<BYTE>(value), kWritten));
    }
    memory.FlushChanges();
    return TRUE;
  }
  if (RepeatsChange(change, belvoran) || debugMode != 0) {
    repeatDataValues(memory, change);
    return TRUE;
  }
  memory.Fill(CByteCell(static_cast<BYTE>(change.values.front()), kWritten), change.end - change.start + 1);
  return TRUE;
}

std::vector<LinearRange> ClipToWritableCode(DWORD first, DWORD last) {
  return clipToWritable<CODERANGE>(g_pCodeMemMap, first, last);
}

std::vector<LinearRange> ClipToWritableGeneral(DWORD first, DWORD last) {
  return clipToWritable<GENERALRANGE>(g_pGeneralMemMap, first, last);
}

int RepeatCodeWords(CCodeMemoryAccess& memory, const std::vector<LinearRange>& ranges,
                    const std::vector<DWORD>& values) {
  const int count = repeatWordsOverRanges<CCodeAddress>(memory, ranges, values, false);
  memory.WriteThrough();
  return count;
}

int RepeatGeneralWords(CGeneralMemoryAccess& memory, const std::vector<LinearRange>& ranges,
                       const std::vector<DWORD>& values) {
  const int count = repeatWordsOverRanges<CGeneralAddress>(memory, ranges, values, true);
  memory.WriteThrough();
  return count;
}
