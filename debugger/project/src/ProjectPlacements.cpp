#include "project/ProjectPlacements.h"

#include <string>

#include "WindowStateFields.h"

namespace project {

namespace {

using App = CNqBaseApp;

// The record's groups in file order; the reader stops at the version's last group.
template <class V>
void Groups(V& v, KeptPlacements& k, WORD version) {
  v.List(k.source, k.sourceList, "the kept source windows");
  v.List(k.dasm, k.dasmList, "the kept disassembly windows");
  v.List(k.code, k.codeList, "the kept code memory windows");
  v.List(k.data, k.dataList, "the kept data memory windows");
  v.List(k.general, k.generalList, "the kept physical-segment memory windows");
  v.List(k.sfr, k.sfrList, "the kept SFR windows");
  v.List(k.trace, k.traceList, "the kept trace windows");
  v.Flag(k.registers);
  v.Block(k.registerPlacement);
  v.Flag(k.watch);
  v.Block(k.watchPlacement);
  v.Flag(k.status);
  v.Block(k.statusPlacement);
  for (BYTE& b : k.statusExtra) v.Byte(b);
  LONG extra = static_cast<LONG>(k.statusExtraValue);
  v.Long(extra);
  k.statusExtraValue = static_cast<DWORD>(extra);
  v.Flag(k.log);
  v.Block(k.logPlacement);
  if (version < 0x0220) return;
  v.Flag(k.interrupt);
  v.Block(k.interruptPlacement);
  if (version < 0x0240) return;
  v.List(k.realtime, k.realtimeList, "the kept real-time RAM windows");
}

template <class T>
std::vector<T> ToVector(const CList<T>& list) {
  std::vector<T> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

template <class T>
void Replace(CList<T>& list, const std::vector<T>& entries) {
  list.RemoveAll();
  for (const T& e : entries) list.AddTail(e);
}

}  // namespace

KeptPlacements CapturePlacements(const CNqBaseApp& app) {
  KeptPlacements k;
  const App::WinPlacementLists& l = app.m_WinPlacements;
  k.source = app.m_bSavedSourcePlacement;
  k.dasm = app.m_bSavedDasmPlacement;
  k.code = app.m_bSavedCodePlacement;
  k.data = app.m_bSavedDataPlacement;
  k.general = app.m_bSavedGeneralPlacement;
  k.sfr = app.m_bSavedSfrPlacement;
  k.trace = app.m_bSavedTracePlacement;
  k.registers = app.m_bSavedRegisterPlacement;
  k.watch = app.m_bSavedWatchPlacement;
  k.status = app.m_bSavedStatusPlacement;
  k.log = app.m_bSavedLogPlacement;
  k.interrupt = app.m_bSavedInterruptPlacement;
  k.realtime = app.m_bSavedRealTimeRamPlacement;
  k.sourceList = ToVector(l.source);
  k.dasmList = ToVector(l.dasm);
  k.codeList = ToVector(l.code);
  k.dataList = ToVector(l.data);
  k.generalList = ToVector(l.gene);
  k.sfrList = ToVector(l.sfr);
  k.traceList = ToVector(l.trace);
  k.realtimeList = ToVector(l.realtimeData);
  k.registerPlacement = app.m_wpRegister;
  k.watchPlacement = app.m_wpWatch;
  k.statusPlacement = app.m_wpStatus;
  k.logPlacement = app.m_wpLog;
  k.interruptPlacement = app.m_wpInterrupt;
  for (std::size_t i = 0; i < 3; ++i) k.statusExtra[i] = app.m_abStatusExtra[i];
  k.statusExtraValue = app.m_dwStatusExtra;
  return k;
}

PayloadWriter EncodePlacements(const KeptPlacements& kept) {
  PayloadWriter w;
  KeptPlacements k = kept;
  Encoder encoder{w};
  Groups(encoder, k, kFormatVersion);
  return w;
}

bool DecodePlacements(const Record& record, WORD version, KeptPlacements& k, std::size_t* damageOffset) {
  RecordBody body(record);
  Decoder decoder{body};
  Groups(decoder, k, version);
  // A kept watch window comes back restored, whatever state it was kept in.
  if (k.watch) k.watchPlacement.showCmd = 9;
  if (body.Damaged()) *damageOffset = body.DamageOffset();
  return !body.Damaged();
}

KeptPlacements ClearedPlacements(const CNqBaseApp& app) {
  KeptPlacements k;
  k.log = app.m_bSavedLogPlacement;
  k.logPlacement = app.m_wpLog;
  return k;
}

void ApplyPlacements(CNqBaseApp& app, const KeptPlacements& k) {
  App::WinPlacementLists& l = app.m_WinPlacements;
  app.m_bSavedSourcePlacement = k.source;
  app.m_bSavedDasmPlacement = k.dasm;
  app.m_bSavedCodePlacement = k.code;
  app.m_bSavedDataPlacement = k.data;
  app.m_bSavedGeneralPlacement = k.general;
  app.m_bSavedSfrPlacement = k.sfr;
  app.m_bSavedTracePlacement = k.trace;
  app.m_bSavedRegisterPlacement = k.registers;
  app.m_bSavedWatchPlacement = k.watch;
  app.m_bSavedStatusPlacement = k.status;
  app.m_bSavedLogPlacement = k.log;
  app.m_bSavedInterruptPlacement = k.interrupt;
  app.m_bSavedRealTimeRamPlacement = k.realtime;
  Replace(l.source, app.m_bProgramFromOutside ? std::vector<App::sourceWinPlacement>{} : k.sourceList);
  Replace(l.dasm, k.dasmList);
  Replace(l.code, k.codeList);
  Replace(l.data, k.dataList);
  Replace(l.gene, k.generalList);
  Replace(l.sfr, k.sfrList);
  Replace(l.trace, k.traceList);
  Replace(l.realtimeData, k.realtimeList);
  l.stack.RemoveAll();
  app.m_wpRegister = k.registerPlacement;
  app.m_wpWatch = k.watchPlacement;
  app.m_wpStatus = k.statusPlacement;
  app.m_wpLog = k.logPlacement;
  app.m_wpInterrupt = k.interruptPlacement;
  for (std::size_t i = 0; i < 3; ++i) app.m_abStatusExtra[i] = k.statusExtra[i];
  app.m_dwStatusExtra = k.statusExtraValue;
}

}  // namespace project
