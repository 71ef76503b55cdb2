// The target settings command. Here: the accessors of the two sync-out point lists of
// the target resources (null before a connection's set-up).
#pragma once

#include "target/TargetResources.h"

class CTargetSettingCommand : public CTargetCommand {
 public:
  // The points where the sync-out signal starts, and where it ends.
  static CSyncOutTriggerCollection* GetSyncOutTriggers1() { return g_pSyncOutTriggers1; }
  static CSyncOutTriggerCollection* GetSyncOutTriggers2() { return g_pSyncOutTriggers2; }
};
