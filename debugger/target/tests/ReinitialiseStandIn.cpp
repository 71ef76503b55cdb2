// The re-initialisation of a target that the result check brought back lies in the file
// layer above this one; the target layer's own tests and benchmarks count its calls with
// this stand-in (TargetBench.h).
#include "TargetBench.h"

BOOL CNqBaseApp::ReinitialiseTarget() {
  ++g_nReinitialiseCalls;
  return g_bReinitialiseResult;
}
