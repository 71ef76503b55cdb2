// WATCH: the table of one C expression at the program counter, written into the log.
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "macrorun/MacroRun.h"
#include "macrorun/MacroWatchTable.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "watch/AppWatchSources.h"

namespace {

// The command's slot in the body table and the kind of its expression parameter.
constexpr int kCodeWatch = 210, kKindExpression = 316;

void watch(CMainFrame& frame, MacroInfo& info) {
  const char* expression = nullptr;
  // A parameter without text becomes an empty expression, so it is still evaluated; a null
  // expression means that no such parameter was given.
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kKindExpression) expression = info.params[i].text ? info.params[i].text : "";
  if (!expression) return;
  CAppWatchSources sources;
  const std::string cannot = GetNqBaseApp()->LoadResourceString(IDS_WATCH_CANNOT_EVALUATE).str();
  // The table goes straight to the log through the lambda; a false result additionally raises the
  // command error with the same text.
  if (!WriteWatchTable(sources, expression, cannot, [&frame](const std::string& text) { MacroLogText(frame, text); }))
    MacroCommandError(frame, cannot);
}

}  // namespace

void AddWatchBody(MacroBodyTable& bodies) { bodies[kCodeWatch] = watch; }
