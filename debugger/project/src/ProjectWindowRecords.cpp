#include "project/ProjectWindowRecords.h"

#include <cstring>
#include <sstream>

#include "WindowStateFields.h"
#include "frame/ViewManagement.h"
#include "platform/ui/Frame.h"
#include "shell/DclLimits.h"
#include "shell/ManagedView.h"

namespace project {

namespace {

constexpr BYTE kSourceRecord = 12, kDasmRecord = 13, kCodeRecord = 14, kDataRecord = 15, kGeneralRecord = 16;
constexpr BYTE kRegisterRecord = 17, kSfrRecord = 19, kTraceRecord = 20, kLogRecord = 22, kStackRecord = 23;
constexpr BYTE kInterruptRecord = 32, kRealTimeRamRecord = 33;
constexpr BYTE kStatusRecords[] = {18, 29, 30, 35};
constexpr std::size_t kInterruptSettingLimit = 64;

// --- Writing.

CView* ViewOf(CMDIChildWnd* frame) {
  if (CView* view = frame->GetActiveView()) return view;
  CDocument* doc = frame->GetActiveDocument();
  POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
  return pos ? doc->GetNextView(pos) : nullptr;
}

// --- Reading: what each kind does once its record decoded.

CView* FirstViewOf(CMultiDocTemplate* docTemplate) {
  POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
  CDocument* doc = pos ? docTemplate->GetNextDoc(pos) : nullptr;
  POSITION view = doc ? doc->GetFirstViewPosition() : nullptr;
  return view ? doc->GetNextView(view) : nullptr;
}

template <class State>
void Restore(CView* view, const State& state) {
  if (auto* placed = dynamic_cast<CPlacedView<State>*>(view)) placed->RestorePlacement(state);
}

// A window of a kind that may have many: opened and counted as the View command counts it.
template <class State>
CView* OpenCounted(CNqBaseApp& app, CMultiDocTemplate* docTemplate, int32_t& count, int32_t* serial,
                   const State& state) {
  CView* view = OpenTemplateWindow(app, docTemplate);
  if (!view) return nullptr;
  ++count;
  if (serial) ++*serial;
  Restore(view, state);
  return view;
}

// A window of a single-window kind through its View command (closed first when a record
// before opened it), then placed.
void OpenSingle(CNqBaseApp& app, int32_t count, void (CNqBaseApp::*toggle)(), CView* (*view)(),
                const WINDOWPLACEMENT& placement) {
  if (count != 0) (app.*toggle)();
  (app.*toggle)();
  Restore(view(), placement);
}

CView* StatusView() {
  for (CMultiDocTemplate* kind : {g_pStatusTemplate, g_pStatusAshlingTemplate, g_pStatusSimTemplate,
                                  g_pStatusPvW27IceTemplate})
    if (CView* view = FirstViewOf(kind)) return view;
  return nullptr;
}
CView* RegisterView() { return FirstViewOf(GetNqBaseApp()->m_bHasCoprocessor ? g_pRegister2Template : g_pRegisterTemplate); }
CView* InterruptView() { return FirstViewOf(g_pInterruptTemplate); }
CView* LogView() { return FirstViewOf(g_pLogTemplate); }

// Whether the unit's file list still names the file, so that the window may show it.
bool SourceStillBelongs(CNqBaseApp& app, const CNqBaseApp::sourceWinPlacement& p) {
  if (!app.m_bProgramFromOutside) return true;
  CStringList* files = app.m_DbgInfo.getFileAll(p.strUnit);
  if (!files) return false;
  for (POSITION pos = files->GetHeadPosition(); pos;)
    if (files->GetNext(pos) == p.strFile) return true;
  return false;
}

void ApplySource(CNqBaseApp& app, CNqBaseApp::sourceWinPlacement p) {
  if (!app.m_bDebugInfoLoaded) return;
  if (!SourceStillBelongs(app, p)) {
    if (p.nTraceMode == 2) return;
    p.strUnit.Empty();
    p.strFile.Empty();
  }
  OpenCounted(app, g_pSourceTemplate, g_nSourceWindows, nullptr, p);
}

void ApplyGeneral(CNqBaseApp& app, CNqBaseApp::geneWinPlacement p) {
  // A segment past the chip's physical memory becomes its last one.
  if (DWORD{p.nSegment} * 0x10000 > DclLimits.generalEnd) {
    p.nSegment = static_cast<BYTE>(DclLimits.generalEnd / 0x10000);
    if (p.nSegment == 0) p.nSegment = 1;
  }
  OpenCounted(app, g_pGeneralTemplate, g_nGeneralWindows, &g_nGeneralSerial, p);
}

void ApplyTrace(CNqBaseApp& app, const CNqBaseApp::traceWinPlacement& p) {
  if (!app.m_bHasTrace) return;
  if (CView* view = OpenCounted(app, g_pTraceTemplate, g_nTraceWindows, &g_nTraceSerial, p))
    view->GetDocument()->UpdateAllViews(nullptr, 0);
}

void ApplyRegister(CNqBaseApp& app, const WINDOWPLACEMENT& placement, bool hasMask, BYTE mask) {
  // The mask goes to the variant the target has, whichever variant wrote it; the View
  // command then chooses the form by it.
  if (hasMask) (app.m_bHasCoprocessor ? g_RegDialog2Form : g_RegDialogForm).groupMask = mask;
  if (g_nRegisterWindows != 0) app.OnViewRegister();
  // The form is chosen only while no register window is open.
  app.OnViewRegister();
  Restore(RegisterView(), placement);
}

void ApplyLog(CNqBaseApp& app, const WINDOWPLACEMENT& placement) {
  if (app.m_bMacroRunning) return;
  if (g_nLogWindows == 0) app.OnViewLog();
  Restore(LogView(), placement);
}

void ApplyRealTimeRam(CNqBaseApp& app, CNqBaseApp::realtimeDataWinPlacement p) {
  if (app.m_nIceType != 7 && app.m_nIceType != 8) return;
  if (!app.SetRealTimeRamSegment(p.nSegment)) {
    p.nSegment = 0;
    app.SetRealTimeRamSegment(0);
  }
  if (OpenCounted(app, g_pRealTimeRamTemplate, g_nRealTimeRamWindows, nullptr, p))
    g_nRealTimeRamSerial = g_nRealTimeRamWindows;
}

struct InterruptEntry {
  BYTE display = 0, automatic = 0, once = 0, repeat = 0, trigger = 0;
  DWORD address = 0;
  uint64_t cycles = 0, from = 0, to = 0;
};

void ApplyInterrupts(CNqBaseApp& app, const WINDOWPLACEMENT& placement, const std::vector<InterruptEntry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const InterruptEntry& e = entries[i];
    INTERRUPTSETTING& s = app.m_InterruptSettings[i];
    // Only the low byte of the flag words is stored.
    s.unused1 = (s.unused1 & ~0xFFu) | e.display;
    s.enabled = (s.enabled & ~0xFFu) | e.automatic;
    s.oneShotEnabled = (s.oneShotEnabled & ~0xFFu) | e.once;
    s.randomEnabled = (s.randomEnabled & ~0xFFu) | e.repeat;
    s.oneShotMode = (s.oneShotMode & ~0xFFu) | e.trigger;
    s.oneShotAddress = e.address;
    s.oneShotCycles = e.cycles;
    s.smallestInterval = e.from;
    s.largestInterval = e.to;
  }
  if (app.m_pfnSim.SetInterruptSetting) app.m_pfnSim.SetInterruptSetting(app.m_InterruptSettings);
  OpenSingle(app, g_nInterruptWindows, &CNqBaseApp::OnViewInterrupt, InterruptView, placement);
}

// --- Reading: the fields of each record.

void Block(RecordBody& body, WINDOWPLACEMENT& placement) {
  for (LONG* field : PlacementBlockFields(placement)) body.Long(*field);
}

template <class State>
State DecodeState(RecordBody& body) {
  State state;
  Decoder decoder{body};
  Visit(decoder, state);
  return state;
}

CNqBaseApp::sourceWinPlacement DecodeSource(RecordBody& body, WORD version) {
  CNqBaseApp::sourceWinPlacement p;
  Decoder d{body};
  d.Block(p.wp);
  d.Name(p.strUnit);
  d.Name(p.strFile);
  // The record keeps the tab width before the flags (the closed windows' record after).
  for (LONG* l : {&p.nTopLine, &p.nCursorRow, &p.nScrollPos, &p.nPlacementIndex, &p.nTabWidth}) d.Long(*l);
  for (BYTE* b : {&p.bShowLineNumber, &p.bShowAttribute, &p.bShowAddress}) d.Byte(*b);
  if (version >= 0x0102) d.Byte(p.nTraceMode);
  if (version >= 0x0106) d.Byte(p.bNoTraceOnForceBreak);
  return p;
}

CNqBaseApp::dasmWinPlacement DecodeDasm(RecordBody& body, WORD version) {
  CNqBaseApp::dasmWinPlacement p;
  Decoder d{body};
  d.Block(p.wp);
  for (LONG* l : {&p.nTopWord, &p.nCursorLine, &p.nScrollPos, &p.nPlacementIndex}) d.Long(*l);
  for (BYTE* b : {&p.bShowAddress, &p.bShowCode, &p.bShowAttribute, &p.bVectorAsData}) d.Byte(*b);
  if (version >= 0x0102) d.Byte(p.nPcTraceMode);
  if (version >= 0x0106) d.Byte(p.bNoTraceOnForceBreak);
  return p;
}

template <class State>
State DecodeMemory(RecordBody& body, WORD version) {
  State state = DecodeState<State>(body);
  if (version < 0x0210) state.nDisplayMode = static_cast<LONG>(ConvertOldDisplayMode(static_cast<DWORD>(state.nDisplayMode)));
  return state;
}

bool DecodeInterrupts(RecordBody& body, std::vector<InterruptEntry>& entries, RecordRefusal* refusal) {
  BYTE count = 0;
  body.Byte(count);
  if (count > kInterruptSettingLimit) {
    refusal->what = "more than 64 interrupt settings";
    return false;
  }
  for (BYTE i = 0; i < count && !body.Damaged(); ++i) {
    InterruptEntry e;
    for (BYTE* b : {&e.display, &e.automatic, &e.once, &e.repeat, &e.trigger}) body.Byte(*b);
    body.Dword(e.address);
    for (uint64_t* v : {&e.cycles, &e.from, &e.to}) {
      DWORD low = 0, high = 0;
      body.Dword(low);
      body.Dword(high);
      *v = uint64_t{high} << 32 | low;
    }
    entries.push_back(e);
  }
  return true;
}

// The apply of one record, or null for a type that is no window's.
RecordApply DecodeFields(BYTE type, RecordBody& body, WORD version, RecordRefusal* refusal) {
  using App = CNqBaseApp;
  switch (type) {
    case kSourceRecord:
      return [p = DecodeSource(body, version)](App& app) { ApplySource(app, p); };
    case kDasmRecord:
      return [p = DecodeDasm(body, version)](App& app) {
        OpenCounted(app, g_pDasmTemplate, g_nDasmWindows, &g_nDasmSerial, p);
      };
    case kCodeRecord:
      return [p = DecodeMemory<App::codeWinPlacement>(body, version)](App& app) {
        OpenCounted(app, g_pCodeTemplate, g_nCodeWindows, &g_nCodeSerial, p);
      };
    case kDataRecord:
      return [p = DecodeMemory<App::dataWinPlacement>(body, version)](App& app) {
        OpenCounted(app, g_pDataTemplate, g_nDataWindows, &g_nDataSerial, p);
      };
    case kGeneralRecord:
      return [p = DecodeMemory<App::geneWinPlacement>(body, version)](App& app) { ApplyGeneral(app, p); };
    case kSfrRecord:
      return [p = DecodeState<App::sfrWinPlacement>(body)](App& app) {
        OpenCounted(app, g_pSfrTemplate, g_nSfrWindows, &g_nSfrSerial, p);
      };
    case kTraceRecord:
      return [p = DecodeState<App::traceWinPlacement>(body)](App& app) { ApplyTrace(app, p); };
    case kStackRecord:
      return [p = DecodeState<App::stackWinPlacement>(body)](App& app) {
        OpenCounted(app, g_pStackTemplate, g_nStackWindows, &g_nStackSerial, p);
      };
    case kRealTimeRamRecord:
      return [p = DecodeState<App::realtimeDataWinPlacement>(body)](App& app) { ApplyRealTimeRam(app, p); };
    case kRegisterRecord: {
      WINDOWPLACEMENT placement;
      Block(body, placement);
      BYTE mask = 0;
      const bool hasMask = version >= 0x0210 && body.Byte(mask);
      return [=](App& app) { ApplyRegister(app, placement, hasMask, mask); };
    }
    case kLogRecord: {
      WINDOWPLACEMENT placement;
      Block(body, placement);
      return [=](App& app) { ApplyLog(app, placement); };
    }
    case kInterruptRecord: {
      WINDOWPLACEMENT placement;
      Block(body, placement);
      std::vector<InterruptEntry> entries;
      if (!DecodeInterrupts(body, entries, refusal)) return nullptr;
      return [=](App& app) { ApplyInterrupts(app, placement, entries); };
    }
    default: {
      WINDOWPLACEMENT placement;
      Block(body, placement);
      // The status window of the present target kind, whichever kind wrote the record.
      return [=](App& app) { OpenSingle(app, g_nStatusWindows, &CNqBaseApp::OnViewStatus, StatusView, placement); };
    }
  }
}

}  // namespace

int ProjectViewClassIndex(const char* className) {
  for (std::size_t i = 0; i < kProjectViewClasses.size(); ++i)
    if (std::strcmp(kProjectViewClasses[i], className) == 0) return static_cast<int>(i);
  return -1;
}

WindowWalk WriteWindowRecords(CMDIFrameWnd* mainFrame) {
  WindowWalk walk;
  if (!mainFrame) return walk;
  const std::vector<CMDIChildWnd*>& children = mainFrame->Children();
  // The children run from the top of the stacking order down: the bottom one goes first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    CView* view = ViewOf(*it);
    if (!view || ProjectViewClassIndex(view->GetRuntimeClass()->m_lpszClassName) < 0) continue;
    auto* writer = dynamic_cast<CProjectRecordView*>(view);
    if (!writer) continue;
    std::ostringstream out;
    const int result = writer->WriteProjectRecord(out);
    if (result != 1) {
      walk.failure = writer->ProjectRecordFailure();
      if (walk.failure.empty())
        walk.failure = std::string("the record of the window ") + view->GetRuntimeClass()->m_lpszClassName;
      return walk;
    }
    const std::string bytes = out.str();
    walk.bytes.insert(walk.bytes.end(), bytes.begin(), bytes.end());
    if (std::strcmp(view->GetRuntimeClass()->m_lpszClassName, "CWatchMainView") == 0) walk.watchWritten = true;
  }
  return walk;
}

bool IsWindowRecord(BYTE type) {
  for (BYTE status : kStatusRecords)
    if (type == status) return true;
  return (type >= kSourceRecord && type <= kTraceRecord && type != 18) || type == kLogRecord || type == kStackRecord ||
         type == kInterruptRecord || type == kRealTimeRamRecord;
}

bool DecodeWindowRecord(const Record& record, WORD version, RecordApply* apply, RecordRefusal* refusal) {
  RecordBody body(record);
  *apply = DecodeFields(record.type, body, version, refusal);
  if (body.Damaged()) {
    refusal->offset = body.DamageOffset();
    refusal->what = "a field runs past the record's end";
    return false;
  }
  if (*apply) return true;
  refusal->offset = record.offset;
  return false;
}

DWORD ConvertOldDisplayMode(DWORD word) { return (word & 7) + ((word & 8) ? 0x800 : 0x1000); }

}  // namespace project
