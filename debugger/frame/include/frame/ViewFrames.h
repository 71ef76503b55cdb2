// Walks over the windows of document templates, as run control and loading refresh
// them: a template that is not registered (its windows are not built) is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "platform/ui/DocView.h"
#include "shell/ManagedView.h"

class CNqBaseApp;

// The hint of an update after a write into code memory: the disassembly window reads
// its code again rather than following the program counter.
constexpr LPARAM kHintCodeMemoryWritten = 0x4357;

// UpdateAllViews on every document of each template, in the order given.
void UpdateDocumentsOf(std::initializer_list<CMultiDocTemplate*> templates);
// UpdateView on the views of each template that read their memory again before a run or
// a step: those whose frames are minimised, or the others.
void UpdateRunStartViewsOf(std::initializer_list<CMultiDocTemplate*> templates, bool minimised);
// The action on the first view of every document of each template.
void ForFirstViewsOf(std::initializer_list<CMultiDocTemplate*> templates, const std::function<void(CView&)>& action);
// Redraws the first view of every document of each template now (the views draw what
// their models give at an update).
void RedrawFirstViewsOf(std::initializer_list<CMultiDocTemplate*> templates);
// The windows that print symbol names, after the symbol table changed: the status
// windows' program counter, the disassembly, the watch and trace windows.
void RefreshSymbolViews();
// The simulator's interrupt settings read again into the application's copy (a run or a
// step may have raised a once interrupt, a reset reloads the counters), then the
// interrupt windows updated.
void RefreshInterruptWindows();
// Every view of every open source and disassembly document repainted now.
void RedrawCodeWindows();
// Clears the target's executed marks and the debugger's copy, then redraws the code
// windows and the coverage of the status windows: the simulator's count it afresh from
// 0, the in-circuit emulator's show theirs in the colour of cleared marks.
void ResetExecutedMarks(CNqBaseApp& app);
// The framework's close of every document of the template: each view's frame goes, then
// the document; the kind's open count becomes 0.
void CloseDocumentsOf(CMultiDocTemplate* docTemplate, int32_t& openCount);
// The saved source-window placements discarded, then every source window closed.
void CloseSourceWindows();
