#include "project/ProjectWatchRecords.h"

#include <cctype>

#include "shell/ManagedView.h"
#include "shell/ProjectRecord.h"
#include "target/AnlyExpVexo.h"

namespace project {

namespace {

constexpr BYTE kNotSaved = 0xFF;
constexpr int kRealTimeTab = 4;
constexpr UINT kShowRestore = 9;

std::size_t WidthCount(int tab) { return tab == kRealTimeTab ? 3 : 5; }

void EncodeItem(PayloadWriter& w, const CWatchItemNode& item) {
  // The stored order puts the reverse flag before the evaluation mode.
  for (DWORD v : {item.m_nRadix, item.m_nAddressAttr, item.m_nDataSize, item.m_nDisplayBytes, item.m_bReverse,
                  item.m_nExpMode})
    w.Dword(v);
  w.Text(item.m_strExpression.str(), kWatchExpressionLimit, "a watch expression of 128 characters or more");
}

void EncodePage(PayloadWriter& w, const WatchPage& page, int tab) {
  if (!page.saved) return w.Byte(kNotSaved);
  w.Count(page.items.size(), "a watch tab of more than 254 items", kWatchTabItemLimit);
  for (std::size_t i = 0; i < WidthCount(tab); ++i) w.Long(page.widths[i]);
  for (const CWatchItemNode& item : page.items) EncodeItem(w, item);
}

bool Printable(const std::string& text) {
  for (char c : text)
    if (!std::isprint(static_cast<unsigned char>(c))) return false;
  return true;
}

// The evaluation block of files before 0x0103, which nothing reads any more.
void SkipOldEvaluation(RecordBody& body) {
  auto skipText = [&body] {
    BYTE length = 0;
    if (body.Byte(length) && static_cast<signed char>(length) > 0) body.Skip(length);
  };
  body.Skip(12);
  skipText();
  body.Skip(24);
  BYTE count = 0;
  body.Byte(count);
  for (int i = 0; i < static_cast<signed char>(count); ++i) skipText();
  skipText();
  body.Skip(4);
}

WatchParse DecodeItem(RecordBody& body, WORD version, CWatchItemNode& item) {
  DWORD* fields[] = {&item.m_nRadix, &item.m_nAddressAttr, &item.m_nDataSize, &item.m_nDisplayBytes, &item.m_bReverse,
                     &item.m_nExpMode};
  for (DWORD* field : fields) body.Dword(*field);
  BYTE length = 0;
  body.Byte(length);
  std::string text;
  if (static_cast<signed char>(length) > 0) {
    std::vector<BYTE> bytes;
    for (int i = 0; i < length; ++i) {
      BYTE c = 0;
      body.Byte(c);
      bytes.push_back(c);
    }
    text.assign(bytes.begin(), bytes.end());
  }
  if (version < 0x0103) SkipOldEvaluation(body);
  if (body.Damaged()) return WatchParse::Damaged;
  if (!Printable(text)) return WatchParse::Illegal;
  item.m_strExpression = text.c_str();
  return WatchParse::Read;
}

WatchParse DecodePage(RecordBody& body, WORD version, int tab, WatchPage& page) {
  BYTE count = kNotSaved;
  if (!body.Byte(count) || count == kNotSaved) return body.Damaged() ? WatchParse::Damaged : WatchParse::Read;
  for (std::size_t i = 0; i < WidthCount(tab); ++i) {
    body.Long(page.widths[i]);
    if (page.widths[i] < 0 || page.widths[i] > kWatchColumnWidthLimit) return WatchParse::Illegal;
  }
  for (int i = 0; i < count; ++i) {
    CWatchItemNode item;
    if (const WatchParse parse = DecodeItem(body, version, item); parse != WatchParse::Read) return parse;
    page.items.push_back(item);
  }
  page.saved = 1;
  return body.Damaged() ? WatchParse::Damaged : WatchParse::Read;
}

// Each item is evaluated once, at code address 0 and in its own mode; the tab views
// evaluate it again at the program counter when they show it.
void Evaluate(CWatchItemNode& item) {
  item.m_bValid = 0;
  if (!g_pAnlyExp || !g_pAnlyExp->ExpWatch(item.m_strExpression, 0, static_cast<EXP_MODE>(item.m_nExpMode))) return;
  item.m_result = *g_pAnlyExp->GetWatch();
  item.m_bValid = 1;
}

void StoreTabRecords(const WatchRecord& record, const WINDOWPLACEMENT* placement) {
  if (!g_WatchTabRecords) return;
  for (int tab = 0; tab < WATCH_TAB_COUNT; ++tab) {
    const WatchPage& page = record.pages[static_cast<std::size_t>(tab)];
    WatchTabRecord& kept = g_WatchTabRecords[tab];
    kept.m_Items.RemoveAll();
    kept.m_bSaved = page.saved;
    if (!page.saved) continue;
    for (std::size_t i = 0; i < WidthCount(tab); ++i) kept.m_anColumnWidth[i] = page.widths[i];
    if (placement) kept.m_Placement = *placement;
    for (CWatchItemNode item : page.items) {
      Evaluate(item);
      kept.m_Items.AddTail(item);
    }
  }
}

// The window opens on tab 0, whatever tab the record names.
void StartOnFirstTab() {
  g_nActiveWatchTab = 0;
  g_pActiveWatchView = nullptr;
}

CView* OpenWatchWindow(CNqBaseApp& app) {
  CView* view = OpenReplicaWindow(g_pWatchTemplate, static_cast<UINT>(app.m_nFrameResourceId));
  if (!view) return nullptr;
  ++g_nWatchWindows;
  ++g_nWatchSerial;
  return view;
}

void PlaceWatchWindow(CView* view, const WINDOWPLACEMENT& placement) {
  if (auto* placed = dynamic_cast<CPlacedView<WINDOWPLACEMENT>*>(view)) placed->RestorePlacement(placement);
  if (auto* layout = dynamic_cast<CWatchLayoutView*>(view)) layout->LayoutTabs();
}

void SelectTab(CView* view, int tab) {
  if (auto* tabs = dynamic_cast<CWatchTabSwitch*>(view)) tabs->SelectWatchTab(tab);
}

}  // namespace

WatchRecord CaptureWatchRecords() {
  WatchRecord record;
  record.activeTab = g_nActiveWatchTab;
  if (!g_WatchTabRecords) return record;
  for (int tab = 0; tab < WATCH_TAB_COUNT; ++tab) {
    const WatchTabRecord& kept = g_WatchTabRecords[tab];
    WatchPage& page = record.pages[static_cast<std::size_t>(tab)];
    page.saved = kept.m_bSaved;
    for (std::size_t i = 0; i < 5; ++i) page.widths[i] = kept.m_anColumnWidth[i];
    for (POSITION pos = kept.m_Items.GetHeadPosition(); pos;) page.items.push_back(kept.m_Items.GetNext(pos));
  }
  return record;
}

PayloadWriter EncodeWatchRecord(const WatchRecord& record, bool withPlacement) {
  PayloadWriter w;
  if (withPlacement) {
    WINDOWPLACEMENT placement = record.placement;
    for (LONG* field : PlacementBlockFields(placement)) w.Long(*field);
  }
  w.Long(record.activeTab);
  for (int tab = 0; tab < WATCH_TAB_COUNT; ++tab) EncodePage(w, record.pages[static_cast<std::size_t>(tab)], tab);
  return w;
}

WatchParse DecodeWatchRecord(const Record& record, WORD version, WatchRecord& out, std::size_t* damageOffset) {
  RecordBody body(record);
  if (record.type == kWatchWindowRecord)
    for (LONG* field : PlacementBlockFields(out.placement)) body.Long(*field);
  body.Long(out.activeTab);
  // The index is not used, but one that names no tab marks a file the writer did not make.
  WatchParse parse = out.activeTab < -1 || out.activeTab >= WATCH_TAB_COUNT ? WatchParse::Illegal : WatchParse::Read;
  for (int tab = 0; tab < WATCH_TAB_COUNT && parse == WatchParse::Read; ++tab)
    parse = DecodePage(body, version, tab, out.pages[static_cast<std::size_t>(tab)]);
  if (body.Damaged()) parse = WatchParse::Damaged;
  *damageOffset = body.Damaged() ? body.DamageOffset() : record.offset;
  // The window comes back restored, whatever state it was saved in.
  out.placement.showCmd = kShowRestore;
  return parse;
}

void ApplyWatchWindowRecord(CNqBaseApp& app, const WatchRecord& record) {
  StoreTabRecords(record, nullptr);
  StartOnFirstTab();
  CView* view = OpenWatchWindow(app);
  if (!view) return;
  PlaceWatchWindow(view, record.placement);
  SelectTab(view, 0);
}

void ApplyWatchListsRecord(CNqBaseApp& app, const WatchRecord& record) {
  StoreTabRecords(record, &app.m_wpWatch);
  bool anySaved = false;
  for (const WatchPage& page : record.pages) anySaved = anySaved || page.saved;
  // Tabs that were never saved give the window nothing to take: it stays as it was, never
  // opened, so that the next save writes the same record.
  if (!anySaved) return;
  StartOnFirstTab();
  const bool realtimeItems = !record.pages[kRealTimeTab].items.empty();
  CView* view = OpenWatchWindow(app);
  if (!view) return;
  PlaceWatchWindow(view, app.m_wpWatch);
  SelectTab(view, 0);
  // The real-time tab takes its items when it is shown, and hands them back on leaving.
  if (realtimeItems) {
    SelectTab(view, kRealTimeTab);
    SelectTab(view, 0);
  }
  g_pWatchTemplate->CloseAllDocuments(TRUE);
  g_nWatchWindows = 0;
  g_nWatchSerial = 0;
}

}  // namespace project
