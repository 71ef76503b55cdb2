// FUSECLR, EETIME, SEEBIT, REEBIT and EEACCESS: the emulator's fuse and EEPROM settings;
// DIE and RIE: the instruction-executed marks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroStop.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AreaLists.h"
#include "target/ExecutedMemoryAccess.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"

namespace {

// The bodies here fall into two groups. The first reads and writes emulator settings: the EEPROM
// write time and AP-ROM access go through a settings command object made for each call, while the
// EEPROM execution ranges live in a shared list that is read from the target, edited on the host
// and written back as a whole. The second shows or resets the executed marks, reading them through
// a cursor that is placed once with Seek and then moves on with each read. The last function
// registers them all by code.
constexpr int kCodeFuseClear = 1300, kCodeEepromTime = 1301, kCodeSetEepromExe = 1302, kCodeResetEepromExe = 1303,
              kCodeEepromAccess = 1304, kCodeDisplayExecuted = 1305, kCodeResetExecuted = 1306;
constexpr int kKindText = 316, kKindAddress = 318, kKindStart = 320, kKindEnd = 321, kKindOn = 270, kKindOff = 271;
// Must stay a power of two: the masks that widen a range to whole blocks are built from this value
// minus one.
constexpr DWORD kEepromBlock = 0x80;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The two halves of a linear address as printed: 12345H gives segment 1 and offset 2345H.
unsigned segmentOf(DWORD linear) { return linear >> 16; }
unsigned offsetOf(DWORD linear) { return linear & 0xFFFF; }

void fuseClear(CMainFrame&, MacroInfo&) { CTargetSettingCommand().FuseClear(); }

// The write time in tenths of a millisecond: 2.0 to 10.0, the tenths truncated (a small
// allowance keeps 2.3, which is 22.999... in binary, at 23 tenths).
void eepromTime(CMainFrame& frame, MacroInfo& info) {
  CTargetSettingCommand settings;
  const MacroParam* text = nullptr;
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kKindText) text = &info.params[i];
  if (!text) {
    // The high byte holds whole milliseconds and the low byte the tenths, so 0203H prints as 2.3
    // ms.
    const WORD word = settings.GetEepromSpeed();
    MacroLogText(frame, platform::format("\r\n%d.%d ms", word >> 8, word & 0xFF));
    return;
  }
  const double ms = std::atof(text->text ? text->text : "");
  // Written as a negated range test so that a NaN is refused too. Text that is not a number comes
  // out of atof as 0 and fails here as well.
  if (!(ms >= 2.0 && ms <= 10.0)) return MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
  const auto tenths = static_cast<unsigned>(std::floor(ms * 10.0 + 1e-9));
  // Packs the tenths the way the display branch unpacks them: 2.3 gives 23 tenths, then 2 in the
  // high byte and 3 in the low one; 10.0 gives 0A00H.
  settings.SetEepromSpeed(static_cast<WORD>((tenths / 10) << 8 | tenths % 10));
}

struct LinearRange {
  DWORD start, end;
};

// The list sorted by start with every overlapping pair merged, whatever the order in
// which its ranges came.
void insertMerged(std::vector<LinearRange>& list, LinearRange range) {
  list.push_back(range);
  // Once the ranges are sorted by start, each one can overlap only the last merged range, so a
  // single pass is enough.
  std::sort(list.begin(), list.end(), [](const LinearRange& a, const LinearRange& b) { return a.start < b.start; });
  std::vector<LinearRange> merged;
  for (const LinearRange& r : list) {
    // Ends are inclusive. Ranges that merely touch stay separate: 00H-7FH and 80H-FFH do not
    // merge, since 80H is above 7FH. The larger end is kept because a range may lie wholly inside
    // the one before it.
    if (!merged.empty() && r.start <= merged.back().end)
      merged.back().end = std::max(merged.back().end, r.end);
    else
      merged.push_back(r);
  }
  list.swap(merged);
}

void showEepromExeList(CMainFrame& frame) {
  if (g_pEepromExeMap->IsEmpty()) return MacroLogText(frame, "\r\nNo EEBIT");
  for (POSITION pos = g_pEepromExeMap->GetHeadPosition(); pos;) {
    const CEepromExeMapNode& node = g_pEepromExeMap->GetNext(pos);
    const DWORD s = node.start.GetLinear(), e = node.end.GetLinear();
    MacroLogText(frame, platform::format("\r\n%02X:%04XH - %02X:%04XH", segmentOf(s), offsetOf(s), segmentOf(e), offsetOf(e)));
  }
}

// A block edge outside every EEPROM area: its place and 7050; false.
bool inEeprom(CMainFrame& frame, DWORD linear) {
  if (app().IsEepromAddress(CGeneralAddress(linear))) return true;
  MacroLogError(frame, platform::format("\r\n%02XH:%04XH : ", segmentOf(linear), offsetOf(linear)), IDS_REGION_REFUSED);
  return false;
}

// SEEBIT lists the ranges; SEEBIT [s e] ... replaces them with the given ones, each made
// whole 128-byte blocks within one EEPROM area. A refused range sends nothing.
void setEepromExeArea(CMainFrame& frame, MacroInfo& info) {
  if (!g_pEepromExeMap) return;
  // Refreshes the host list first, so that a listing shows what the target holds.
  g_pEepromExeMap->ReadFromTarget();
  if (info.params.IsEmpty()) return showEepromExeList(frame);
  // The new ranges gather in this local list, and the shared one is emptied only after every
  // parameter has passed. A refusal halfway through therefore leaves the shared list as it was
  // read.
  std::vector<LinearRange> list;
  DWORD start = 0;
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const MacroParam& param = info.params[i];
    if (param.kind == kKindStart) {
      // Clears the low seven bits, as the end has them set: 1234H as a start becomes 1200H, and as
      // an end 127FH.
      start = static_cast<DWORD>(param.value) & ~(kEepromBlock - 1);
      continue;
    }
    if (param.kind != kKindEnd) continue;
    const DWORD end = static_cast<DWORD>(param.value) | (kEepromBlock - 1);
    if (!inEeprom(frame, start) || !inEeprom(frame, end)) return;
    // Both edges can lie in EEPROM and still belong to different areas, so the range is tested as
    // a whole too.
    if (!app().IsEepromRange(CGeneralAddress(start), CGeneralAddress(end)))
      return MacroLogError(frame, "", IDS_REGION_REFUSED);
    insertMerged(list, {start, end});
  }
  g_pEepromExeMap->RemoveAll();
  for (const LinearRange& r : list) g_pEepromExeMap->AddRange({CGeneralAddress(r.start), CGeneralAddress(r.end)});
  g_pEepromExeMap->WriteToTarget();
}

void resetEepromExeArea(CMainFrame&, MacroInfo&) {
  if (!g_pEepromExeMap || g_pEepromExeMap->IsEmpty()) return;
  g_pEepromExeMap->RemoveAll();
  g_pEepromExeMap->WriteToTarget();
}

void eepromAccess(CMainFrame& frame, MacroInfo& info) {
  CTargetSettingCommand settings;
  if (info.params.IsEmpty()) {
    // The setting's sense is inverted: 0 means access is enabled, which is why the ON option
    // writes 0 and OFF writes 1.
    MacroLogText(frame, settings.GetApRomAccess() == 0 ? "\r\nAccess to AP-ROM from EEPROM : Enable"
                                                       : "\r\nAccess to AP-ROM from EEPROM : Disable");
    return;
  }
  if (info.params[0].kind == kKindOn) settings.SetApRomAccess(0);
  if (info.params[0].kind == kKindOff) settings.SetApRomAccess(1);
}

// Code memory below 64 KB, physical-segment memory above.
bool inUsableArea(DWORD linear) {
  CCodeAddress code(linear);
  CGeneralAddress general(linear);
  return linear < 0x10000 ? app().CheckCodeArea(&code) != 0 : app().CheckGeneralArea(&general) != 0;
}

void displayOneMark(CMainFrame& frame, CExecutedMemoryAccess& marks, DWORD linear) {
  CCodeAddress code(linear);
  CGeneralAddress general(linear);
  // A single address is shown when either area check accepts it; N/A appears only when both
  // refuse.
  if (!app().CheckCodeArea(&code) && !app().CheckGeneralArea(&general))
    return MacroLogText(frame, platform::format("\r\n%04X : N/A", linear));
  CCodeByteCell cell;
  marks.Seek(CCodeAddress(linear)).ReadMarkAndAdvance(cell);
  MacroLogText(frame, platform::format("\r\n%02X:%04X : %01XH", segmentOf(linear), offsetOf(linear), cell.m_nValue));
}

// Sixteen marks a line; a line outside the map shows " *" for each. The first, partial
// line is not tested (both ends were).
void displayMarkRange(CMainFrame& frame, CExecutedMemoryAccess& marks, DWORD first, DWORD last) {
  for (DWORD end : {first, last})
    if (!inUsableArea(end))
      return MacroLogError(frame, platform::format("\r\n%04XH : ", end), IDS_ADDRESS_OUT_OF_RANGE);
  if (first > last) return MacroLogError(frame, IDS_START_ABOVE_END);
  const DWORD lineStart = first & ~0xFu;
  std::string line = platform::format("\r\n%02X:%04X :", segmentOf(lineStart), offsetOf(lineStart));
  // Each mark takes two columns, so the skipped ones are padded to keep the columns aligned: from
  // 1234H the line starts at 1230H and gets eight spaces.
  line.append(2 * (first - lineStart), ' ');
  bool usable = true;
  marks.Seek(CCodeAddress(first));
  for (DWORD a = first;; ++a) {
    PumpMacroMessages();
    // Tested for every mark, so a long listing can be stopped within a line; the line being built
    // is then dropped.
    if (MacroStopConfirmed(frame)) return;
    if ((a & 0xF) == 0) {
      line = platform::format("\r\n%02X:%04X :", segmentOf(a), offsetOf(a));
      usable = inUsableArea(a);
      // Nothing is read on an unusable line, so the cursor stands still there. Placing it again at
      // each usable line brings it back in step with the address.
      if (usable) marks.Seek(CCodeAddress(a));
    }
    if (usable) {
      CCodeByteCell cell;
      marks.ReadMarkAndAdvance(cell);
      line += platform::format(" %01X", cell.m_nValue);
    } else {
      line += " *";
    }
    if ((a & 0xF) == 0xF) {
      MacroLogText(frame, line);
      line.clear();
    }
    // Leaving from inside the loop, rather than by a condition on the address, keeps a last
    // address of FFFFFFFFH from wrapping to 0 and running on.
    if (a == last) break;
  }
  MacroLogText(frame, line);
}

void displayExecuted(CMainFrame& frame, MacroInfo& info) {
  CExecutedMemoryAccess* marks = app().m_pEmuSystemCmd;
  if (!marks || info.params.IsEmpty()) return;
  const CArray<MacroParam>& params = info.params;
  // An address parameter in first place selects the single mark; otherwise the first two
  // parameters are taken as the range's ends by position, without looking at their kinds.
  if (params[0].kind == kKindAddress) return displayOneMark(frame, *marks, static_cast<DWORD>(params[0].value));
  if (params.GetSize() >= 2)
    displayMarkRange(frame, *marks, static_cast<DWORD>(params[0].value), static_cast<DWORD>(params[1].value));
}

void resetExecuted(CMainFrame&, MacroInfo&) { ResetExecutedMarks(app()); }

}  // namespace

void AddEepromAndExecutedMarkBodies(MacroBodyTable& bodies) {
  bodies[kCodeFuseClear] = fuseClear;
  bodies[kCodeEepromTime] = eepromTime;
  bodies[kCodeSetEepromExe] = setEepromExeArea;
  bodies[kCodeResetEepromExe] = resetEepromExeArea;
  bodies[kCodeEepromAccess] = eepromAccess;
  bodies[kCodeDisplayExecuted] = displayExecuted;
  bodies[kCodeResetExecuted] = resetExecuted;
}
