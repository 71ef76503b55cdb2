// The execution control's command object. Here: the accessors by which the rest of the
// debugger reaches the break lists of the target resources, whatever object they are
// called on (null before a connection's set-up).
#pragma once

#include "target/TargetResources.h"

class CExecutionCommand : public CTargetCommand {
 public:
  static CPermBrkPointCollection* GetPermBrkPoint() { return g_pPermBrkPoints; }
  // Run to cursor and step over.
  static CTmpBrkPointCollection* GetTmpBrkPointCollection() { return g_pRunToBrkPoints; }
  // The address break of the break conditions and the macro go commands.
  static CTmpBrkPointCollection* GetTmpBrkPoint2() { return g_pAddressBreaks; }
  static CRamDataMatchBrkCollection* GetRamDataMatchBrk1() { return g_pRamMatchBreak1; }
  static CRamDataMatchBrkCollection* GetRamDataMatchBrk2() { return g_pRamMatchBreak2; }
  static CDataMatchStatusCollection* GetDataMatchStatus() { return g_pDataMatchStatus; }
  // The trace start trigger: its PC match, its RAM match and its switches.
  static CTmpBrkPointCollection* GetTraceModeAddressList() { return g_pTracePcMatch; }
  static CRamDataMatchBrkCollection* GetTraceModeStatusList() { return g_pTraceRamMatch; }
  static CTraceModeStatusCollection* GetTraceModeConditionList() { return g_pTraceModeStatusList; }
};
