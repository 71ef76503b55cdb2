// DSO, SSO and RSO: the sync-out start points (list 1) and stop points (list 2) listed,
// added and removed. SSO and RSO change copies of both lists and commit them together
// with one send, or not at all: a refused address, or a send the target refuses, leaves
// the lists as the target has them.
#include <string>
#include <utility>

#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "shell/NqBaseApp.h"
#include "target/ConditionLists.h"
#include "target/TargetSettingCommand.h"

namespace {

constexpr int kKindStart = 320, kKindStop = 321, kKindAll = 200;
// The symbol kinds a point's address is named with.
constexpr DWORD kPointSymbols = 0x340001;

void listPoints(CMainFrame& frame, const CSyncOutTriggerCollection* list, const char* none, const char* heading) {
  if (!list || list->IsEmpty()) return MacroLogText(frame, none);
  MacroLogText(frame, heading);
  CNqBaseApp& a = *GetNqBaseApp();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    const DWORD linear = list->GetNext(pos).m_Address.GetLinear();
    std::string line = platform::format("\r\n  %05XH", linear);
    if (a.m_DbgInfo.findFirstSymValue(linear, kPointSymbols))
      line += platform::format(" (%s)", a.m_DbgInfo.getSymValueInfo().name.GetString());
    MacroLogText(frame, line);
  }
}

// Copies of the two lists, as they are when made.
struct PointLists {
  CSyncOutTriggerCollection start, stop;

  PointLists() {
    if (const CSyncOutTriggerCollection* list = CTargetSettingCommand::GetSyncOutTriggers1()) start.AddTail(*list);
    if (const CSyncOutTriggerCollection* list = CTargetSettingCommand::GetSyncOutTriggers2()) stop.AddTail(*list);
  }
  void makeCurrent() const {
    for (auto [list, from] : {std::pair{CTargetSettingCommand::GetSyncOutTriggers1(), &start},
                              std::pair{CTargetSettingCommand::GetSyncOutTriggers2(), &stop}}) {
      if (!list) continue;
      list->RemoveAll();
      list->AddTail(*from);
    }
  }
};

// Each point parameter added to (or removed from) its list; false when an address was
// refused (logged).
bool changePoints(CMainFrame& frame, const MacroParams& params, PointLists& lists, bool add) {
  for (int i = 0; i < params.GetSize(); ++i) {
    const MacroParam& p = params[i];
    if (p.kind == kKindAll && !add) {
      lists.start.RemoveAll();
      lists.stop.RemoveAll();
      continue;
    }
    if (p.kind != kKindStart && p.kind != kKindStop) continue;
    if (!CheckMacroMappedCodeAddress(frame, p.value)) return false;
    CSyncOutTriggerCollection& list = p.kind == kKindStart ? lists.start : lists.stop;
    const CTriggerNode point(MacroCodeAddress(p.value), 0, 1);
    if (add)
      list.AddSorted(point);
    else
      list.Remove(point);
  }
  return true;
}

void setOrRemovePoints(CMainFrame& frame, const MacroParams& params, bool add) {
  const PointLists before;
  PointLists changed;
  if (!changePoints(frame, params, changed, add)) return;
  changed.makeCurrent();
  CTargetSettingCommand command;
  if (!command.SetSyncOutTriggers().IsOk()) before.makeCurrent();
}

}  // namespace

void CMainFrame::MacroShowSyncOut() {
  listPoints(*this, CTargetSettingCommand::GetSyncOutTriggers1(), "\r\nNo start syncout point",
             "\r\nSyncout point start address");
  listPoints(*this, CTargetSettingCommand::GetSyncOutTriggers2(), "\r\nNo stop syncout point",
             "\r\nSyncout point stop address");
}

void CMainFrame::MacroSetSyncOut(MacroParams& params) { setOrRemovePoints(*this, params, true); }

void CMainFrame::MacroRemoveSyncOut(MacroParams& params) { setOrRemovePoints(*this, params, false); }
