/*
 * Translates between addresses, source lines and symbols using the debug information, and reads
 * the program counter. The lookups follow one pattern: a find call on `dbg` must succeed before
 * the matching getter is read. Output parameters are written only on success, so callers must test
 * the result first.
 */
#include "source/SourceMapping.h"

#include "quarn/QuarnJ5.h"
#include "target/RegisterCommand.h"

bool FindSourceLine(QuarnJ5& dbg, DWORD address, SourceLocation* where) {
  if (!dbg.findLine(address)) return false;
  const lineInfo line = dbg.getLine();
  where->file = line.fileName;
  where->line = static_cast<int>(line.lineNo);
  where->unit = dbg.findUnitName(address) ? dbg.getUnitName() : line.unitName;
  return true;
}

std::vector<SourceRange> FindLineRanges(QuarnJ5& dbg, const CString& unit, const CString& file, int line) {
  std::vector<SourceRange> ranges;
  // A line below 1 is refused before the cast, which would turn a negative number into a huge
  // DWORD.
  if (line < 1 || !dbg.findAddress(unit, file, static_cast<DWORD>(line))) return ranges;
  CList<adrInfo>* list = dbg.getAddress();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    const adrInfo& r = list->GetNext(pos);
    ranges.push_back({r.startAdr, r.endAdr});
  }
  return ranges;
}

bool FindMainAddress(QuarnJ5& dbg, DWORD* address) {
  if (!dbg.findFirstSymName("_main", 0x40001, "")) return false;
  // Segment 2 with value 0x1234 gives 0x21234; the mask keeps higher bits of the value out of the
  // segment.
  const symInfo sym = dbg.getSymNameInfo();
  *address = (static_cast<DWORD>(sym.segment) << 16) + (sym.value & 0xFFFF);
  return true;
}

bool ReadPcLinear(CRegisterCommand* registers, DWORD* address) {
  if (!registers) return false;
  CPcAddress pc;
  registers->GetPC(pc);
  if (!registers->IsOk()) return false;
  *address = pc.GetLinear();
  return true;
}
