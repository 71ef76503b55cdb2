/*
 * Converts break conditions, EEPROM settings and trace modes between the debugger's live state and
 * the bodies of project records. The encoders read the application's switches, its command objects
 * and the shared break lists into a PayloadWriter. Reading takes two steps: DecodeBreakRecord
 * parses the whole body into a plain struct and hands back a function, and only running that
 * function changes lists or target. Fields carry no tags, so each decoder must read in exactly the
 * order and widths its encoder writes, with the file version deciding which fields exist.
 */
#include "project/ProjectBreakRecords.h"

#include <algorithm>
#include <vector>

#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TargetSettingCommand.h"
#include "target/TraceMemoryCommand.h"

namespace project {

namespace {

using App = CNqBaseApp;

// These two kinds take their external breaks through SetExternalBreakEnable and their trace setup
// through SetTraceMode, and have no trace count read or written.
bool IsNewerIce(const App& app) { return app.m_nIceType == 7 || app.m_nIceType == 8; }
// While this holds, the apply functions still fill the lists but skip sends such as
// SendBreakConditions, WriteToTarget and SetTraceMode.
bool Deferred(const App& app) { return app.m_bProjectReadPending != 0; }
// One of the three features is enough for the record to be written; inside it each field checks
// its own switch again.
bool HasEepromFeature(const App& app) {
  return app.m_bCanAdjustEepromTime || app.m_bHasEepromSettings1 || app.m_bHasEepromSettings2;
}

// The flags byte: which word bit each of its bits carries, and the switch it needs.
struct FlagBit {
  BYTE flag;
  WORD word;
  BOOL App::*feature;  // null: always
};
// Both EncodeBreakConditions and ApplyFlags walk this table, which keeps the two directions in
// step. The flag values are the file format, so changing one changes the meaning of saved
// projects. 0x80 has no row: it is written as 0 and ignored on reading.
constexpr FlagBit kFlagBits[] = {
    {0x01, BREAK_ON_TRACE_COUNT, &App::m_bHasTrace},  {0x02, BREAK_EXTERNAL_1, &App::m_bHasExtBreak},
    {0x04, BREAK_ON_POWER_DOWN, nullptr},             {0x08, BREAK_POINTS_ENABLED, nullptr},
    {0x10, BREAK_ON_ROM_NA_ACCESS, nullptr},          {0x20, BREAK_ON_RAM_NA_ACCESS, nullptr},
    {0x40, BREAK_EXTERNAL_2, &App::m_bHasExtBreak},
};

// --- The list entries.

void EncodeAddressEntry(PayloadWriter& w, const CTmpBrkPointNode& node) {
  w.Dword(node.m_Address.GetLinear());
  w.Dword(node.m_dwPassCount);
}

CTmpBrkPointNode DecodeAddressEntry(RecordBody& body) {
  DWORD address = 0, passCount = 0;
  body.Dword(address);
  body.Dword(passCount);
  CTmpBrkPointNode node;
  node.m_Address = CCodeAddress(address);
  node.m_dwPassCount = passCount;
  // The state is not part of the file, so each entry read back gets state 1 whatever it had when
  // it was saved.
  node.m_nState = 1;
  return node;
}

void EncodeRamEntry(PayloadWriter& w, const CRamDataMatchBrkNode& n) {
  w.Dword(n.m_Address.GetLinear());
  w.Dword(n.m_dwAddressMask);
  // Values above 1 are all stored as 2, so the file holds only 0, 1 or 2; the data width below is
  // treated the same way.
  w.Byte(static_cast<BYTE>(n.m_nAccessMethod <= 1 ? n.m_nAccessMethod : 2));
  w.Flag(n.m_bSpecifyData != 0);
  w.Dword(n.m_dwData);
  w.Dword(n.m_dwDataMask);
  w.Byte(static_cast<BYTE>(n.m_nDataWidth <= 1 ? n.m_nDataWidth : 2));
  // Only exactly 1 counts as equal here, whereas m_bSpecifyData is stored as set for each nonzero
  // value.
  w.Flag(n.m_bEqual == 1);
}

CRamDataMatchBrkNode DecodeRamEntry(RecordBody& body) {
  CRamDataMatchBrkNode n;
  DWORD address = 0;
  BYTE access = 0, specify = 0, width = 0, equal = 0;
  // The order is that of EncodeRamEntry. The address and the one-byte fields pass through locals
  // because the node's members have other types.
  body.Dword(address);
  body.Dword(n.m_dwAddressMask);
  body.Byte(access);
  body.Byte(specify);
  body.Dword(n.m_dwData);
  body.Dword(n.m_dwDataMask);
  body.Byte(width);
  body.Byte(equal);
  n.m_Address = CDataAddress(address);
  n.m_nAccessMethod = access;
  n.m_bSpecifyData = specify;
  n.m_nDataWidth = width;
  n.m_bEqual = equal;
  return n;
}

void EncodeStatusEntry(PayloadWriter& w, const CDataMatchStatusNode& n) {
  for (DWORD flag : {n.m_bPcMatch, n.m_bRamMatch1, n.m_bRamMatch2}) w.Flag(flag != 0);
  w.Dword(n.m_dwMatchCount[0]);
  w.Flag(n.m_bPassCount[0] != 0);
  w.Dword(n.m_dwMatchCount[1]);
  w.Flag(n.m_bPassCount[1] != 0);
  w.Flag(n.m_bAnd != 0);
}

// The byte is widened as it stands and not reduced to 0 or 1, so code using the result should test
// for nonzero.
DWORD FlagOf(RecordBody& body) {
  BYTE b = 0;
  body.Byte(b);
  return b;
}

// A current entry takes 14 bytes: three flags, two counts each followed by its flag, and the AND
// flag. Before version 0x0240 it took 8, and the second count and both pass-count flags then keep
// the node's initial values.
CDataMatchStatusNode DecodeStatusEntry(RecordBody& body, WORD version) {
  CDataMatchStatusNode n;
  n.m_bPcMatch = FlagOf(body);
  n.m_bRamMatch1 = FlagOf(body);
  n.m_bRamMatch2 = FlagOf(body);
  body.Dword(n.m_dwMatchCount[0]);
  // The older entry ends with the AND flag right after the first match count.
  if (version >= 0x0240) {
    n.m_bPassCount[0] = FlagOf(body);
    body.Dword(n.m_dwMatchCount[1]);
    n.m_bPassCount[1] = FlagOf(body);
  }
  n.m_bAnd = FlagOf(body);
  return n;
}

void EncodeConditionEntry(PayloadWriter& w, const CTraceModeStatusNode& n) {
  for (DWORD flag : {n.m_bFreeRun, n.m_bPcMatch, n.m_bRamMatch, n.m_bPassCount, n.m_bPassCountAvailable,
                     n.m_bStopOnOverflow})
    w.Flag(flag != 0);
  w.Dword(n.m_dwMatchCount);
}

CTraceModeStatusNode DecodeConditionEntry(RecordBody& body) {
  CTraceModeStatusNode n;
  // The members must stand in the same order as in EncodeConditionEntry; swapping two would
  // silently exchange their meaning in saved projects.
  for (DWORD* flag : {&n.m_bFreeRun, &n.m_bPcMatch, &n.m_bRamMatch, &n.m_bPassCount, &n.m_bPassCountAvailable,
                      &n.m_bStopOnOverflow})
    *flag = FlagOf(body);
  body.Dword(n.m_dwMatchCount);
  return n;
}

template <class List, class Encode>
void EncodeList(PayloadWriter& w, const List* list, const char* what, Encode encode) {
  // A list that does not exist is written as an empty one, so the fields after it keep their
  // places.
  if (!list) return w.Count(0, what);
  // DecodeList reads this count as a single byte, so the format holds at most 255 entries per
  // list.
  w.Count(static_cast<std::size_t>(list->GetCount()), what);
  for (POSITION pos = list->GetHeadPosition(); pos;) encode(w, list->GetNext(pos));
}

template <class Node, class Decode>
std::vector<Node> DecodeList(RecordBody& body, Decode decode) {
  std::vector<Node> nodes;
  BYTE count = 0;
  body.Byte(count);
  // Stopping at the first damage keeps a large count in a short body from producing a run of
  // meaningless nodes. With a count of 255 the index ends at 255 without wrapping.
  for (BYTE i = 0; i < count && !body.Damaged(); ++i) nodes.push_back(decode(body));
  return nodes;
}

template <class List, class Node>
void ReplaceList(List* list, const std::vector<Node>& nodes) {
  if (!list) return;
  // The list is replaced, not merged: an empty vector leaves it empty.
  list->RemoveAll();
  for (const Node& node : nodes) list->AddTail(node);
}

// --- Record 7.

struct BreakConditions {
  BYTE flags = 0;
  DWORD traceCount = 0;
  BYTE external1 = 0, external2 = 0;
  // False for files older than 0x0240, which hold one edge only; ApplyExternalBreaks then uses the
  // call for a single channel.
  bool hasExternal2 = false;
  BYTE mode = 0;
  std::vector<CTmpBrkPointNode> addressBreaks;
  std::vector<CRamDataMatchBrkNode> ram1, ram2;
  std::vector<CDataMatchStatusNode> status;
};

// Reduces the stored mode to what this target can do. Mode 3 needs both features and falls back to
// the one present, so 3 on a target with RAM matching alone becomes 2. Values above 3 are treated
// like 3.
BYTE ModeFromFile(const App& app, BYTE stored) {
  const bool pass = app.m_bHasPassCountBreak, ram = app.m_bHasRamDataMatch;
  switch (stored) {
    case 0: return 0;
    case 1: return pass ? 1 : 0;
    case 2: return ram ? 2 : 0;
    default: return pass && ram ? 3 : pass ? 1 : ram ? 2 : 0;
  }
}

void ApplyFlags(App& app, CExecutionCommand& exec, BYTE flags, WORD version) {
  for (const FlagBit& bit : kFlagBits) {
    // A bit whose feature is missing is left as it is, not cleared. The second external break has
    // no place in this loop and reaches only the newer emulators, through the call below.
    if (bit.word == BREAK_EXTERNAL_2 || (bit.feature && !(app.*bit.feature))) continue;
    int value = (flags & bit.flag) ? 1 : 0;
    // Older files of the on-chip emulator kept breakpoints on without saying so.
    if (bit.word == BREAK_POINTS_ENABLED && version < 0x0250 && app.m_nIceType == 5) value = 1;
    exec.SetBreakConditionBit(bit.word, value);
  }
  if (version >= 0x0240 && IsNewerIce(app)) exec.SetExternalBreakEnable((flags & 0x02) ? 1 : 0, (flags & 0x40) ? 1 : 0);
  // The loop sets the bits one by one and they go out together here, once all of them are final.
  // Kind 5 gets no such send.
  if (!Deferred(app) && app.m_nIceType != 5) exec.SendBreakConditions();
}

void ApplyExternalBreaks(App& app, CExecutionCommand& exec, const BreakConditions& c) {
  if (Deferred(app) || !app.m_bHasExtBreak) return;
  const std::optional<int> first = DecodeTriState(c.external1);
  // A byte outside 0 to 2 gives no value, and then neither channel is touched.
  if (!first) return;
  if (!c.hasExternal2) {
    // The undefined state -1 becomes 0xFF in the cast to a byte.
    exec.SetExternalBreakEdge(static_cast<BYTE>(*first));
    return;
  }
  // Both edges go out in one call, so an unreadable second value also holds back the first.
  if (const std::optional<int> second = DecodeTriState(c.external2))
    exec.SetExternalBreakEdges(static_cast<BYTE>(*first), static_cast<BYTE>(*second));
}

void ApplyBreakConditions(App& app, const BreakConditions& c, WORD version) {
  // Without an execution command the target part is skipped, but the lists below are static and
  // are still replaced.
  if (CExecutionCommand* exec = app.m_pExecCmd) {
    ApplyFlags(app, *exec, c.flags, version);
    // The count is held to the allowed limits before it is sent. The encoder writes 0 when it
    // could not read a count, for instance while the program runs, so a stored 0 need not be a
    // chosen value.
    if (!Deferred(app) && app.m_bHasTrace && !IsNewerIce(app) && app.m_pTraceMemCmd)
      app.m_pTraceMemCmd->SetTraceOverflow(std::clamp(c.traceCount, kTraceCountLowest, kTraceCountHighest));
    ApplyExternalBreaks(app, *exec, c);
    exec->SetBreakMode(ModeFromFile(app, c.mode));
  }
  // A target without pass-count breaks gets this list emptied, while the other three are taken
  // over whatever the features.
  ReplaceList(CExecutionCommand::GetTmpBrkPoint2(),
              app.m_bHasPassCountBreak ? c.addressBreaks : std::vector<CTmpBrkPointNode>{});
  ReplaceList(CExecutionCommand::GetRamDataMatchBrk1(), c.ram1);
  ReplaceList(CExecutionCommand::GetRamDataMatchBrk2(), c.ram2);
  ReplaceList(CExecutionCommand::GetDataMatchStatus(), c.status);
}

RecordApply DecodeBreakConditions(RecordBody& body, WORD version) {
  BreakConditions c;
  body.Byte(c.flags);
  body.Dword(c.traceCount);
  body.Byte(c.external1);
  c.hasExternal2 = version >= 0x0240;
  // Reading this byte from an older file would take the mode for the second edge and shift each
  // field after it.
  if (c.hasExternal2) body.Byte(c.external2);
  body.Byte(c.mode);
  c.addressBreaks = DecodeList<CTmpBrkPointNode>(body, DecodeAddressEntry);
  c.ram1 = DecodeList<CRamDataMatchBrkNode>(body, DecodeRamEntry);
  c.ram2 = DecodeList<CRamDataMatchBrkNode>(body, DecodeRamEntry);
  c.status = DecodeList<CDataMatchStatusNode>(body, [version](RecordBody& b) { return DecodeStatusEntry(b, version); });
  // The struct is captured by value, because the record body no longer exists when the function is
  // run.
  return [c, version](App& app) { ApplyBreakConditions(app, c, version); };
}

// --- Record 28.

struct EepromSettings {
  WORD speed = 0;
  std::vector<CEepromExeMapNode> areas;
  BYTE romAccess = 0;
};

void ApplyEeprom(App& app, const EepromSettings& e) {
  // A deferred read keeps the areas for the next exchange and sends nothing.
  const bool send = !Deferred(app);
  if (app.m_bHasEepromSettings1 && g_pEepromExeMap) {
    // The list has to hold the new areas before WriteToTarget is called on the map.
    ReplaceList(&g_pEepromExeMap->GetList(), e.areas);
    if (send) g_pEepromExeMap->WriteToTarget();
  }
  if (!send || !app.m_pSettingCmd) return;
  if (app.m_bCanAdjustEepromTime) app.m_pSettingCmd->SetEepromSpeed(e.speed);
  // Speed and ROM access depend on separate switches, so one may be sent without the other, and
  // both need the setting command.
  if (app.m_bHasEepromSettings2) app.m_pSettingCmd->SetApRomAccess(e.romAccess);
}

RecordApply DecodeEeprom(RecordBody& body) {
  EepromSettings e;
  body.Word(e.speed);
  e.areas = DecodeList<CEepromExeMapNode>(body, [](RecordBody& b) {
    DWORD first = 0, last = 0;
    b.Dword(first);
    b.Dword(last);
    return CEepromExeMapNode(CGeneralAddress(first), CGeneralAddress(last));
  });
  body.Byte(e.romAccess);
  return [e](App& app) { ApplyEeprom(app, e); };
}

// --- Record 34.

struct TraceModes {
  std::vector<CTmpBrkPointNode> addresses;
  std::vector<CTraceModeStatusNode> conditions;
  std::vector<CRamDataMatchBrkNode> status;
};

void ApplyTraceModes(App& app, const TraceModes& t) {
  ReplaceList(CExecutionCommand::GetTraceModeAddressList(), t.addresses);
  ReplaceList(CExecutionCommand::GetTraceModeConditionList(), t.conditions);
  ReplaceList(CExecutionCommand::GetTraceModeStatusList(), t.status);
  // The lists are filled on each kind of target, but only the newer emulators are sent the trace
  // mode, and only after all three lists are in place.
  if (IsNewerIce(app) && !Deferred(app) && app.m_pTraceMemCmd) app.m_pTraceMemCmd->SetTraceMode();
}

RecordApply DecodeTraceModes(RecordBody& body) {
  TraceModes t;
  t.addresses = DecodeList<CTmpBrkPointNode>(body, DecodeAddressEntry);
  t.conditions = DecodeList<CTraceModeStatusNode>(body, DecodeConditionEntry);
  t.status = DecodeList<CRamDataMatchBrkNode>(body, DecodeRamEntry);
  return [t](App& app) { ApplyTraceModes(app, t); };
}

}  // namespace

// Everything other than 0 and 1 is stored as 2, so -1 is written as 2 and DecodeTriState turns it
// back into -1.
BYTE EncodeTriState(int value) { return value == 1 ? 1 : value == 0 ? 0 : 2; }

std::optional<int> DecodeTriState(BYTE stored) {
  switch (stored) {
    case 0: return 0;
    case 1: return 1;
    case 2: return -1;
    // Bytes from 3 upward have no meaning, and the empty result lets the caller skip the setting
    // instead of inventing one.
    default: return std::nullopt;
  }
}

PayloadWriter EncodeBreakConditions(const CNqBaseApp& app) {
  PayloadWriter w;
  CExecutionCommand* exec = app.m_pExecCmd;
  const bool stopped = !app.m_bRunning;
  BYTE flags = 0;
  if (exec) {
    // One read of the word serves every bit; while the program runs the word held is taken,
    // as nothing else is asked of a running target.
    if (stopped) exec->ReadBreakConditions();
    // The feature check applies on writing too: a bit set in the word is left out of the file if
    // the target lacks its feature.
    for (const FlagBit& bit : kFlagBits)
      if ((!bit.feature || app.*bit.feature) && (exec->m_wBreakConditions & bit.word)) flags |= bit.flag;
  }
  w.Byte(flags);
  // Stays 0 when the count cannot be read, so the field is always present.
  DWORD traceCount = 0;
  if (stopped && app.m_bHasTrace && !IsNewerIce(app) && app.m_pTraceMemCmd)
    app.m_pTraceMemCmd->GetTraceOverflow(&traceCount);
  w.Dword(traceCount);
  // Both edge bytes are written for each target, with 0 where they cannot be asked for, because
  // the decoder expects two from version 0x0240 on.
  for (int channel : {1, 2})
    w.Byte(stopped && app.m_bHasExtBreak && exec ? EncodeTriState(exec->GetExternalBreakEdge(channel)) : 0);
  const DWORD mode = exec ? exec->m_nBreakMode : 0;
  w.Byte(static_cast<BYTE>(mode <= 2 ? mode : 3));
  EncodeList(w, CExecutionCommand::GetTmpBrkPoint2(), "the address breaks", EncodeAddressEntry);
  EncodeList(w, CExecutionCommand::GetRamDataMatchBrk1(), "the RAM data-match breaks", EncodeRamEntry);
  EncodeList(w, CExecutionCommand::GetRamDataMatchBrk2(), "the RAM data-match breaks", EncodeRamEntry);
  EncodeList(w, CExecutionCommand::GetDataMatchStatus(), "the data-match conditions", EncodeStatusEntry);
  return w;
}

// EncodeEeprom queries the target, so this has to be asked first and refuses while the program
// runs.
bool WritesEepromRecord(const CNqBaseApp& app) { return HasEepromFeature(app) && !app.m_bRunning; }

PayloadWriter EncodeEeprom(const CNqBaseApp& app) {
  PayloadWriter w;
  CTargetSettingCommand* setting = app.m_pSettingCmd;
  w.Word(app.m_bCanAdjustEepromTime && setting ? setting->GetEepromSpeed() : 0);
  if (app.m_bHasEepromSettings1 && g_pEepromExeMap) {
    // The areas are fetched from the target first, so the record holds what is set there and not
    // an older copy of the list.
    g_pEepromExeMap->ReadFromTarget();
    EncodeList(w, &g_pEepromExeMap->GetList(), "the EEPROM areas", [](PayloadWriter& out, const CEepromExeMapNode& n) {
      out.Dword(n.start.GetLinear());
      out.Dword(n.end.GetLinear());
    });
  } else {
    w.Count(0, "the EEPROM areas");
  }
  w.Byte(app.m_bHasEepromSettings2 && setting ? setting->GetApRomAccess() : 0);
  return w;
}

PayloadWriter EncodeTraceModes() {
  PayloadWriter w;
  EncodeList(w, CExecutionCommand::GetTraceModeAddressList(), "the trace-mode addresses", EncodeAddressEntry);
  EncodeList(w, CExecutionCommand::GetTraceModeConditionList(), "the trace-mode conditions", EncodeConditionEntry);
  EncodeList(w, CExecutionCommand::GetTraceModeStatusList(), "the trace-mode RAM matches", EncodeRamEntry);
  return w;
}

// On success the caller gets a function to run later, and nothing has changed yet. On false,
// *apply is already filled from the incomplete read and must not be run; refusal then gives the
// offset of the damage.
bool DecodeBreakRecord(const Record& record, WORD version, RecordApply* apply, RecordRefusal* refusal) {
  RecordBody body(record);
  switch (record.type) {
    case kBreakConditionRecord: *apply = DecodeBreakConditions(body, version); break;
    case kEepromRecord: *apply = DecodeEeprom(body); break;
    // Each type other than the two above is read as trace modes, so callers must pass only the
    // three record types handled here.
    default: *apply = DecodeTraceModes(body);
  }
  if (!body.Damaged()) return true;
  refusal->offset = body.DamageOffset();
  refusal->what = "a field runs past the record's end";
  return false;
}

}  // namespace project
