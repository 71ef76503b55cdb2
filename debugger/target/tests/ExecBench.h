// The break and change lists the execution control reads, made for one test and removed
// after it, on the bench of the scripted emulator.
#pragma once

#include "TargetBench.h"
#include "target/ExecutionCommand.h"

// Only one set may exist at a time: a second would overwrite the global pointers, and the first
// set's lists could no longer be deleted.
struct ExecLists {
  ExecLists() {
    g_pRunToBrkPoints = new CTmpBrkPointCollection;
    g_pAddressBreaks = new CTmpBrkPointCollection;
    g_pRamMatchBreak1 = new CRamDataMatchBrkCollection;
    g_pRamMatchBreak2 = new CRamDataMatchBrkCollection;
    g_pDataMatchStatus = new CDataMatchStatusCollection;
    g_pBrkStatList = new CBrkStatCollection;
    g_pChangeCodeMem = new CChangeCodeMemoryCollection;
    g_pChangeGeneralMem = new CChangeGeneralMemoryCollection;
    g_pChangeDataMem = new CChangeDataMemoryCollection;
    g_pSyncOutTriggers1 = new CSyncOutTriggerCollection;
    g_pSyncOutTriggers2 = new CSyncOutTriggerCollection;
  }
  ~ExecLists() {
    // The comma binds weaker than delete and the assignment, so each line first deletes the list
    // and then clears its pointer.
    delete g_pRunToBrkPoints, g_pRunToBrkPoints = nullptr;
    delete g_pAddressBreaks, g_pAddressBreaks = nullptr;
    delete g_pRamMatchBreak1, g_pRamMatchBreak1 = nullptr;
    delete g_pRamMatchBreak2, g_pRamMatchBreak2 = nullptr;
    delete g_pDataMatchStatus, g_pDataMatchStatus = nullptr;
    delete g_pBrkStatList, g_pBrkStatList = nullptr;
    delete g_pChangeCodeMem, g_pChangeCodeMem = nullptr;
    delete g_pChangeGeneralMem, g_pChangeGeneralMem = nullptr;
    delete g_pChangeDataMem, g_pChangeDataMem = nullptr;
    delete g_pSyncOutTriggers1, g_pSyncOutTriggers1 = nullptr;
    delete g_pSyncOutTriggers2, g_pSyncOutTriggers2 = nullptr;
  }
  // A copy would own nothing of its own, and its destructor would delete the same global lists.
  ExecLists(const ExecLists&) = delete;
  ExecLists& operator=(const ExecLists&) = delete;
};

// The emulator of the kind, with the lists.
struct ExecBench : TargetBench {
  explicit ExecBench(int kind = 2) : TargetBench(kind) {
    if (kind != 4) useEmulator(kind);
  }
  // As a member, the lists are made before the constructor body calls useEmulator and are removed
  // before the TargetBench base is destroyed.
  ExecLists lists;
};
