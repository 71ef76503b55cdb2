// Start-up brings the real re-initialisation of a target that the result check brought
// back; until it does, the tests stand in for it with this one (TargetBench.h).
#include "TargetBench.h"

BOOL CNqBaseApp::ReinitialiseTarget() {
  ++g_nReinitialiseCalls;
  return g_bReinitialiseResult;
}
