// DTM: trace records listed into the log, a dashed header before every 32; S: the record
// a search finds; TRSAV: trace records saved as the trace window saves them.
#include <algorithm>

#include "breaktrace/TraceDoc.h"
#include "breaktrace/TraceRows.h"
#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroFileNames.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroStop.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/TraceMemoryCommand.h"

namespace {

// Each command code is the slot that AddTraceListingBodies fills in the body table.
constexpr int kCodeDtm = 800, kCodeTrsav = 809, kCodeSearch = 810;
// kKindCount and kKindBack limit a listing; kKindFile, kKindFirst and kKindLast name the file and
// the inclusive record range of a save.
constexpr int kKindBack = 360, kKindCount = 361, kKindFile = 315, kKindFirst = 370, kKindLast = 371;
constexpr int kOptionDisassembly = 707, kOptionSource = 708;
constexpr int kKindForward = 240, kKindBackward = 241, kKindMask = 350, kKindValue = 317, kKindStart = 351;

// A search item: its code for the trace memory and its largest value, the default mask.
struct SearchItem {
  // Compared with the kind of each macro parameter; a match selects this item.
  int kind;
  WORD code;
  // Serves twice in searchTrace: larger values are refused, and it is the mask until a mask
  // parameter replaces it.
  DWORD limit;
};
// The limit of kind 258 holds for byte data; searchTrace widens it to FFFFH when isW27() is true.
constexpr SearchItem kSearchItems[] = {
    {250, TRACE_ITEM_PC, 0xFFFFF},        {257, TRACE_ITEM_RAM_ADDRESS, 0xFFFFFF}, {258, TRACE_ITEM_DATA, 0xFF},
    {1, TRACE_ITEM_PSW, 0xFF},            {251, TRACE_ITEM_PSW_C, 1},              {252, 0x3812, 1},
    {291, 0x3813, 1},                     {253, 0x3814, 1},                        {254, 0x3815, 1},
    {255, 0x3816, 1},                     {256, TRACE_ITEM_PSW_E, 3},              {259, TRACE_ITEM_PROBE, 0xFF},
};
constexpr DWORD kRecordsPerHeader = 32;
// The listing pumps the messages (so that Stop macro can be chosen) once per batch.
constexpr DWORD kRecordsPerPump = 64;
// The highest record number, 262143, as records count from 0.
constexpr DWORD kFullPointer = 0x3FFFF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The trace memory's pointer with its overflow flag. The two must be read together, since the flag
// decides how many records a pointer of 3FFFFH stands for.
struct TracePointer {
  DWORD pointer = 0;
  BOOL overflow = FALSE;
  // A pointer of 3FFFFH with the overflow flag means every one of the 40000H records.
  DWORD Records() const { return pointer == kFullPointer && overflow ? pointer + 1 : pointer; }
};

// Without a successful read the result keeps whatever TraceMemGetPointer left in p, starting from
// 0 and FALSE; the callers take a zero pointer as no trace data or as the upper bound of a start.
TracePointer readPointer(CTraceMemoryCommand& trace) {
  TracePointer p;
  TraceMemGetPointer(trace, &p.pointer, &p.overflow);
  return p;
}

// A dashed line, the column titles and the same dashed line again. The titles must stay in step
// with the columns built by recordColumns, and the last one names what codeText supplies.
std::string headerBlock(bool disassembly, int dashes) {
  const std::string rule = "\r\n" + std::string(static_cast<std::size_t>(dashes), '-');
  return rule + (disassembly ? "\r\nLoc     PC     PSW(CZSOMHE) RAM Adr Data Probe Disassembly"
                             : "\r\nLoc     PC     PSW(CZSOMHE) RAM Adr Data Probe Source") +
         rule;
}

// The code column of a listed record: the source line that starts at its PC, nothing for
// an address inside a line, the disassembly where the PC has no line.
std::string codeText(CTraceDoc& doc, DWORD pc, bool disassembly) {
  // Source is tried first; a PC inside a line gives an empty column, and just NoLine falls through
  // to the disassembly below.
  if (!disassembly) {
    CString text;
    switch (doc.GetSourceLineText(pc, 8, text)) {
      case CTraceDoc::LineText::Text: return text.str();
      case CTraceDoc::LineText::NotLineStart: return std::string();
      case CTraceDoc::LineText::NoLine: break;
    }
  }
  // While the target runs or steps the disassembly is not asked for, and eight question marks fill
  // the column.
  if (app().m_bRunning || app().m_bStepping) return "????????";
  return doc.GetDisassemblyText(pc).str();
}

bool isW27() { return app().m_nCoreFamily == 5; }

// The columns before the code text.
std::string recordColumns(DWORD index, const CTraceRecord& record) {
  // The record number is decimal, zero-padded to six digits, so record 42 is shown as 000042.
  return platform::format("\r\n%06ld  ", static_cast<long>(index)) + TraceFixedColumns(record, isW27()) +
         TraceProbeText(record, app().m_nIceType == 4) + "   ";
}

// One listed line, starting with its own line break. Interrupt cycles show a fixed text instead of
// the columns, and the code text appears just on an instruction's first cycle, so the further
// cycles do not repeat it.
std::string recordLine(CTraceDoc& doc, DWORD index, const CTraceRecord& record, bool disassembly) {
  if (IsInterruptCycle(record, isW27())) return platform::format("\r\n%06ld  ", static_cast<long>(index)) + kInterruptCycleText;
  std::string line = recordColumns(index, record);
  if (IsFirstCycle(record, isW27())) line += codeText(doc, record.m_dwPc, disassembly);
  return line;
}

// Works in three steps: the parameters choose the range and the code column, the window mode is
// switched for sequential reading, and the records go to the log one at a time. Parameters are
// applied in order, so a later one overrides an earlier one.
void listTrace(CMainFrame& frame, MacroInfo& info) {
  CNqBaseApp& a = app();
  if (!a.m_pTraceMemCmd) return;
  CTraceMemoryCommand& trace = *a.m_pTraceMemCmd;
  const TracePointer p = readPointer(trace);
  if (p.pointer == 0) return MacroLogText(frame, "\r\nNo trace data");
  const DWORD total = p.Records();
  DWORD first = 0, count = total;
  bool disassembly = false;
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const MacroParam& param = info.params[i];
    const DWORD n = static_cast<DWORD>(param.value);
    // Counts from record 0 on; a count above the total is cut to it.
    if (param.kind == kKindCount) count = std::min(n, total);
    // The newest records: with 1000 in the trace and n of 100, count is 100 and first is 900.
    // Cutting n to the total first keeps the unsigned subtraction from wrapping below 0.
    if (param.kind == kKindBack) count = std::min(n, total), first = total - count;
    if (param.kind == kOptionDisassembly) disassembly = true;
    if (param.kind == kOptionSource) disassembly = false;
  }
  // Comes after the options so that it overrides a request for source, which needs the C debug
  // information.
  if (!a.m_bCDebugInfo) disassembly = true;
  // The loop below leaves by break rather than return, so that the centred mode is set again at
  // the end however the listing stops.
  trace.SetWindowMode(TRACE_WINDOW_AT_START);
  {
    CTraceDoc doc;
    const std::string header = headerBlock(disassembly, 72);
    for (DWORD i = 0; i < count; ++i) {
      // True for i of 0, 64, 128 and so on, so a stop can be noticed before the first record too.
      if (i % kRecordsPerPump == 0) {
        PumpMacroMessages();
        if (MacroStopConfirmed(frame)) break;
      }
      const DWORD index = first + i;
      // The position is set for each record before it is read; a failure ends the listing and
      // keeps the lines already logged.
      if (!trace.SetRecord(index).IsOk()) break;
      CTraceRecord record;
      trace.ReadNext(&record);
      std::string text = recordLine(doc, index, record, disassembly);
      // Counts listed lines, not record numbers, so a listing that begins at record 900 still
      // opens with a header.
      if (i % kRecordsPerHeader == 0) text = header + text;
      MacroLogText(frame, text);
    }
  }
  trace.SetWindowMode(TRACE_WINDOW_CENTRED);
}

// Without a file name nothing is saved and nothing is logged. Without a range the whole trace is
// written.
void saveTrace(CMainFrame& frame, MacroInfo& info) {
  CNqBaseApp& a = app();
  if (!a.m_pTraceMemCmd) return;
  const TracePointer p = readPointer(*a.m_pTraceMemCmd);
  if (p.pointer == 0) return MacroLogText(frame, "\r\nNo trace data");
  const char* name = nullptr;
  // The last record is inclusive: a count of 1000 gives 999. The zero pointer was turned away
  // above, so the subtraction cannot wrap.
  DWORD first = 0, last = p.Records() - 1;
  bool ranged = false;
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const MacroParam& param = info.params[i];
    if (param.kind == kKindFile) name = param.text;
    if (param.kind == kKindFirst) first = static_cast<DWORD>(param.value), ranged = true;
    if (param.kind == kKindLast) last = static_cast<DWORD>(param.value);
  }
  if (!name) return;
  if (ranged) {
    // Without the overflow the pointer is one past the last record; with it, the last.
    const auto beyond = [&](DWORD record) { return p.overflow ? record > p.pointer : record >= p.pointer; };
    // The first offending end is the one named in the message. With a pointer of 1000 and no
    // overflow, 999 passes and 1000 is refused.
    for (DWORD record : {first, last})
      if (beyond(record))
        return MacroLogError(frame, platform::format("\r\n%ld : ", static_cast<long>(record)), IDS_VALUE_OUT_OF_RANGE);
    if (last < first) return MacroLogError(frame, IDS_TRACE_SAVE_RANGE);
  }
  CTraceDoc doc;
  // The range is inclusive, hence the added 1: records 10 to 19 make 10. The final argument is
  // true when there is no C debug information.
  doc.SaveTraceFile(MacroFilePath(frame.m_strMacroFolder, name), first, last, last - first + 1, !a.m_bCDebugInfo);
}

// The record a search finds, with the text of the line its PC lies in wherever in the line.
void searchTrace(CMainFrame& frame, MacroInfo& info) {
  CNqBaseApp& a = app();
  if (!a.m_pTraceMemCmd) return;
  CTraceMemoryCommand& trace = *a.m_pTraceMemCmd;
  const TracePointer p = readPointer(trace);
  int direction = TRACE_FROM_LAST;
  WORD code = 0;
  DWORD limit = 0, mask = 0, value = 0, start = 1;
  // The order of the parameters matters. An item resets the mask, so a mask must follow its item,
  // and a value is checked against the limit of the items met so far, which is 0 before the first.
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const MacroParam& param = info.params[i];
    const DWORD n = static_cast<DWORD>(param.value);
    if (param.kind == kKindForward) direction = TRACE_FROM_LAST;
    if (param.kind == kKindBackward) direction = TRACE_FROM_FIRST;
    for (const SearchItem& item : kSearchItems)
      if (param.kind == item.kind) code = item.code, limit = mask = item.limit;
    // Runs after the table lookup because it replaces the byte entry for kind 258 with the word
    // item.
    if (param.kind == 258 && isW27()) code = TRACE_ITEM_DATA_WORD, limit = mask = 0xFFFF;
    if (param.kind == kKindMask) mask = n;
    if (param.kind == kKindValue) {
      // Checks the parameter itself rather than n, which has been narrowed to a DWORD.
      if (param.value > limit)
        return MacroLogError(frame, platform::format("\r\n%lXH : ", static_cast<unsigned long>(param.value)),
                             IDS_VALUE_OUT_OF_RANGE);
      value = n;
    }
    if (param.kind == kKindStart) {
      // Without the overflow the start may reach up to the pointer itself; with it, up to 3FFFFH.
      if ((!p.overflow && param.value > p.pointer) || param.value > kFullPointer)
        return MacroLogError(frame, platform::format("\r\n%ld : ", static_cast<long>(param.value)), IDS_VALUE_OUT_OF_RANGE);
      start = n;
    }
  }
  // Bit 0 of the search status means that nothing matched, which is reported; other failures end
  // the command silently on the next line.
  if (trace.SearchTrace(code, value, direction, start, mask).TestStatusBit0())
    return MacroLogError(frame, IDS_TRACE_DATA_NOT_FOUND);
  if (!trace.IsOk()) return;
  DWORD index = 0;
  // The search leaves its hit as the current record; the index is fetched, set again and then
  // read, so the number shown and the data belong together.
  TraceMemGetRecord(trace, &index);
  CTraceRecord record;
  if (!TraceMemSetRecord(trace, index).IsOk()) return;
  TraceMemReadNext(trace, &record);
  const bool disassembly = !a.m_bCDebugInfo;
  CTraceDoc doc;
  std::string text;
  CString line;
  // The last argument asks for the line's text even when the PC lies inside the line, where the
  // listing shows nothing. If there is no such text, the disassembly is used under the same
  // header.
  if (!disassembly && doc.GetSourceLineText(record.m_dwPc, 8, line, true) == CTraceDoc::LineText::Text)
    text = line.str();
  else
    text = codeText(doc, record.m_dwPc, true);
  MacroLogText(frame, headerBlock(disassembly, 66) + recordColumns(index, record) + text);
}

}  // namespace

// Must run before one of these three commands can be found in the table.
void AddTraceListingBodies(MacroBodyTable& bodies) {
  bodies[kCodeDtm] = listTrace;
  bodies[kCodeTrsav] = saveTrace;
  bodies[kCodeSearch] = searchTrace;
}
