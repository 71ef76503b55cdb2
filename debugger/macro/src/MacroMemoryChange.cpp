// CCM, CCMW, MCM, CDM, MDM, CGM, CGMW and MGM: one value into one address or a whole
// range of code, data or physical-segment memory, and moves of a range. Every test runs
// before the first write, so a refused line changes nothing; a change that succeeds writes
// nothing to the log. Moves read the whole source before they write, so overlapping
// ranges copy as they were.
#include <string>
#include <vector>

#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "memory/MemoryChangeDialogs.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AddressRanges.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr int kCodeCcm = 301, kCodeMcm = 302, kCodeCcmw = 314, kCodeCgmw = 316;
constexpr int kCodeCdm = 402, kCodeMdm = 403, kCodeCgm = 407, kCodeMgm = 408;
constexpr int kKindAddress = 318;
constexpr DWORD kCellAttribute = 0x20;
constexpr ULONGLONG kByteMax = 0xFF, kWordMax = 0xFFFF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

DWORD linearOf(const MacroParam& param) { return static_cast<DWORD>(param.value) & 0xFFFFFF; }

// The byte-by-byte path of the emulator that has no memory-fill command.
bool writesOneByOne() { return app().m_strIceName == app().LoadResourceString(IDS_ICE_BELVORAN); }

// A flush the target refused has been reported by the target layer; nothing was written
// that a window could show.
bool targetRefused(const CTargetResult& result) {
  return result.m_wStatus == TARGET_COMM_FAILED || result.m_wStatus == TARGET_ERROR;
}

// The reports and tests every change and move shares; each failure is reported and the
// command ends.
class Checks {
 public:
  explicit Checks(CMainFrame& frame) : m_frame(frame) {}

  bool WithinLimit(DWORD linear, DWORD limit) {
    if (linear <= limit) return true;
    OutOfRange(linear);
    return false;
  }
  void OutOfRange(DWORD linear) {
    MacroLogError(m_frame, platform::format("\r\n%04XH : ", linear), IDS_ADDRESS_OUT_OF_RANGE);
  }
  bool Area(bool usable) {
    if (!usable) MacroLogError(m_frame, IDS_REGION_REFUSED);
    return usable;
  }
  bool Ordered(DWORD start, DWORD end) {
    if (start <= end) return true;
    MacroLogError(m_frame, IDS_START_ABOVE_END);
    return false;
  }
  // Values are compared as 64-bit numbers: high bits are never cut away.
  bool Value(ULONGLONG value, ULONGLONG maximum) {
    if (value <= maximum) return true;
    MacroLogError(m_frame, IDS_VALUE_OUT_OF_RANGE);
    return false;
  }
  bool OutsideReadOnly(DWORD first, DWORD last) {
    if (!app().m_bCheckWork || !app().FindReadonlyRange(first, last)) return true;
    MacroLogError(m_frame, IDS_READ_ONLY_AREA);
    return false;
  }
  bool SameSegment(DWORD start, DWORD end) {
    if (start >> 16 == end >> 16) return true;
    MacroLogError(m_frame, IDS_ACROSS_SEGMENTS);
    return false;
  }

 private:
  CMainFrame& m_frame;
};

// The one-address form has an address parameter first; the range form a start and an end.
struct ChangeLine {
  bool range = false;
  DWORD start = 0, end = 0;
  ULONGLONG value = 0;
};
bool readChangeLine(const MacroInfo& info, ChangeLine& line) {
  const CArray<MacroParam>& p = info.params;
  if (p.GetSize() >= 2 && p[0].kind == kKindAddress) {
    line = {false, linearOf(p[0]), linearOf(p[0]), p[1].value};
    return true;
  }
  if (p.GetSize() < 3) return false;
  line = {true, linearOf(p[0]), linearOf(p[1]), p[2].value};
  return true;
}

struct MoveLine {
  DWORD start = 0, end = 0, destination = 0;
  DWORD Count() const { return end - start + 1; }
};
bool readMoveLine(const MacroInfo& info, MoveLine& line) {
  if (info.params.GetSize() < 3) return false;
  line = {linearOf(info.params[0]), linearOf(info.params[1]), linearOf(info.params[2])};
  return true;
}

// --- Code memory.

bool isCode(DWORD linear) {
  CCodeAddress address(linear);
  return app().CheckCodeArea(&address);
}
bool codeAddressAccepted(Checks& checks, DWORD linear) {
  return checks.WithinLimit(linear, DclLimits.codeEnd) && checks.Area(isCode(linear));
}

void finishCodeChange(CCodeMemoryAccess& code) {
  if (!targetRefused(code.WriteThrough())) RefreshAfterCodeWrite();
}

// CCM and CCMW differ in the cell and the read-only test (CCM only).
template <bool Words>
void changeCode(CMainFrame& frame, MacroInfo& info) {
  CCodeMemoryAccess* code = app().m_pCodeMem;
  ChangeLine line;
  if (!code || !readChangeLine(info, line)) return;
  Checks checks(frame);
  if (!codeAddressAccepted(checks, line.start)) return;
  if (line.range && (!codeAddressAccepted(checks, line.end) || !checks.Ordered(line.start, line.end))) return;
  if (!Words && !checks.OutsideReadOnly(line.start, line.range ? line.end : 0)) return;
  if (!checks.Value(line.value, Words ? kWordMax : kByteMax)) return;
  const CCodeByteCell byte(static_cast<BYTE>(line.value), kCellAttribute);
  const CMemWord word(static_cast<WORD>(line.value), kCellAttribute);
  if (line.range && !writesOneByOne()) {
    if (Words)
      code->FillRangeWord(CCodeAddress(line.start), CCodeAddress(line.end), word);
    else
      code->FillRange(CCodeAddress(line.start), CCodeAddress(line.end), byte);
    return finishCodeChange(*code);
  }
  // Words are written at even addresses: stepping from the even start reaches the word
  // that holds the range's last byte.
  const DWORD first = Words ? line.start & ~1u : line.start;
  code->Seek(CCodeAddress(first));
  for (DWORD at = first; at <= line.end; at += Words ? 2 : 1) {
    if (Words)
      code->WriteWord(word);
    else
      code->WriteByte(byte);
  }
  finishCodeChange(*code);
}

void moveCode(CMainFrame& frame, MacroInfo& info) {
  CCodeMemoryAccess* code = app().m_pCodeMem;
  MoveLine line;
  if (!code || !readMoveLine(info, line)) return;
  Checks checks(frame);
  if (!codeAddressAccepted(checks, line.start) || !codeAddressAccepted(checks, line.end) ||
      !checks.Ordered(line.start, line.end))
    return;
  const DWORD count = line.Count();
  if (!codeAddressAccepted(checks, line.destination)) return;
  // A block that would end above the limit is reported with its destination.
  if (line.destination + count - 1 > DclLimits.codeEnd) return checks.OutOfRange(line.destination);
  if (!checks.OutsideReadOnly(line.destination, line.destination + count - 1)) return;
  std::vector<CCodeByteCell> cells(count, CCodeByteCell(0, kCellAttribute));
  code->Seek(CCodeAddress(line.start));
  for (CCodeByteCell& cell : cells) code->ReadByte(cell);
  code->Seek(CCodeAddress(line.destination));
  for (const CCodeByteCell& cell : cells) code->WriteByte(cell);
  finishCodeChange(*code);
}

// --- Data memory.

// A data address that may be read (move sources) or written (changes: system and user
// data only, not the SFR area or the ROM window).
bool isData(DWORD linear, bool forWrite) {
  CDataAddress address(linear);
  if (!app().IsDataRamArea(&address)) return false;
  return !forWrite || address.m_wKind == MAP_SYSTEM_DATA || address.m_wKind == MAP_USER_DATA;
}
bool dataAddressAccepted(Checks& checks, DWORD linear, bool forWrite) {
  return checks.WithinLimit(linear, DclLimits.dataEnd) && checks.Area(isData(linear, forWrite));
}

void finishDataChange(CDataMemoryAccess& data) {
  if (!targetRefused(data.FlushBlock())) RefreshAfterDataWrite();
}

void changeData(CMainFrame& frame, MacroInfo& info) {
  CDataMemoryAccess* data = app().m_pDataMem;
  ChangeLine line;
  if (!data || !readChangeLine(info, line)) return;
  Checks checks(frame);
  if (!dataAddressAccepted(checks, line.start, true)) return;
  if (line.range && (!dataAddressAccepted(checks, line.end, true) || !checks.Ordered(line.start, line.end))) return;
  if (!checks.Value(line.value, kByteMax)) return;
  const CByteCell byte(static_cast<BYTE>(line.value), kCellAttribute);
  // The memory-fill command is the emulator's in the full debug mode only.
  if (line.range && app().m_nDebugMode == 0 && !writesOneByOne()) {
    data->FillRange(CDataAddress(line.start), CDataAddress(line.end), byte);
    return finishDataChange(*data);
  }
  data->Seek(CDataAddress(line.start));
  for (DWORD at = line.start; at <= line.end; ++at) data->WriteByte(byte);
  finishDataChange(*data);
}

// The destination is tested against the limit only: the object skips what it may not write.
void moveData(CMainFrame& frame, MacroInfo& info) {
  CDataMemoryAccess* data = app().m_pDataMem;
  MoveLine line;
  if (!data || !readMoveLine(info, line)) return;
  Checks checks(frame);
  if (!dataAddressAccepted(checks, line.start, false) || !dataAddressAccepted(checks, line.end, false) ||
      !checks.Ordered(line.start, line.end) || !checks.WithinLimit(line.destination, DclLimits.dataEnd))
    return;
  std::vector<CByteCell> cells(line.Count(), CByteCell(0, kCellAttribute));
  data->Seek(CDataAddress(line.start));
  for (CByteCell& cell : cells) data->ReadByte(cell);
  data->Seek(CDataAddress(line.destination));
  // At the last byte of the data memory the object stays: the bytes beyond are dropped
  // rather than written over it.
  for (const CByteCell& cell : cells)
    if (data->WriteByte(cell).TestStatusBit0()) break;
  finishDataChange(*data);
}

// --- Physical-segment memory.

bool isGeneral(DWORD linear) {
  CGeneralAddress address(linear);
  return app().CheckGeneralArea(&address);
}
bool generalAddressAccepted(Checks& checks, DWORD linear) {
  return checks.WithinLimit(linear, DclLimits.generalEnd) && checks.Area(isGeneral(linear));
}

void finishGeneralChange(CGeneralMemoryAccess& general) {
  if (!targetRefused(general.WriteThrough())) RefreshAfterGeneralWrite();
}

// CGM and CGMW: a range stays within one segment; only CGM tests the read-only areas, only
// CGMW uses the memory-fill command.
template <bool Words>
void changeGeneral(CMainFrame& frame, MacroInfo& info) {
  CGeneralMemoryAccess* general = app().m_pGeneralMem;
  ChangeLine line;
  if (!general || !readChangeLine(info, line)) return;
  Checks checks(frame);
  if (!generalAddressAccepted(checks, line.start)) return;
  if (line.range && (!generalAddressAccepted(checks, line.end) || !checks.Ordered(line.start, line.end) ||
                     !checks.SameSegment(line.start, line.end)))
    return;
  if (!Words && !checks.OutsideReadOnly(line.start, line.range ? line.end : 0)) return;
  if (!checks.Value(line.value, Words ? kWordMax : kByteMax)) return;
  const CCodeByteCell byte(static_cast<BYTE>(line.value), kCellAttribute);
  const CMemWord word(static_cast<WORD>(line.value), kCellAttribute);
  if (Words && line.range && !writesOneByOne()) {
    general->FillRangeWord(CGeneralAddress(line.start), CGeneralAddress(line.end), word);
    return finishGeneralChange(*general);
  }
  const DWORD first = Words ? line.start & ~1u : line.start;
  general->Seek(CGeneralAddress(first));
  for (DWORD at = first; at <= line.end; at += Words ? 2 : 1) {
    if (Words)
      general->WriteWord(word);
    else
      general->WriteByte(byte);
  }
  finishGeneralChange(*general);
}

// A move may cross segments: every byte is read and written at its own address.
void moveGeneral(CMainFrame& frame, MacroInfo& info) {
  CGeneralMemoryAccess* general = app().m_pGeneralMem;
  MoveLine line;
  if (!general || !readMoveLine(info, line)) return;
  Checks checks(frame);
  if (!generalAddressAccepted(checks, line.start) || !generalAddressAccepted(checks, line.end) ||
      !checks.Ordered(line.start, line.end) || !generalAddressAccepted(checks, line.destination))
    return;
  const DWORD count = line.Count();
  if (!checks.OutsideReadOnly(line.destination, line.destination + count - 1)) return;
  std::vector<CCodeByteCell> cells(count, CCodeByteCell(0, kCellAttribute));
  for (DWORD i = 0; i < count; ++i) general->ReadByteAt(CGeneralAddress(line.start + i), cells[i]);
  for (DWORD i = 0; i < count; ++i) general->WriteByteAt(CGeneralAddress(line.destination + i), cells[i]);
  finishGeneralChange(*general);
}

}  // namespace

void AddMemoryChangeBodies(MacroBodyTable& bodies) {
  bodies[kCodeCcm] = changeCode<false>;
  bodies[kCodeCcmw] = changeCode<true>;
  bodies[kCodeMcm] = moveCode;
  bodies[kCodeCdm] = changeData;
  bodies[kCodeMdm] = moveData;
  bodies[kCodeCgm] = changeGeneral<false>;
  bodies[kCodeCgmw] = changeGeneral<true>;
  bodies[kCodeMgm] = moveGeneral;
}
