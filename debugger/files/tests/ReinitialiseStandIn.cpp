// The readers reach the target layer, whose result check may re-initialise a target that
// was powered anew; start-up brings that re-initialisation, and until then the tests,
// the fuzz targets and the benchmarks, which never power a target anew, stand in for it.
#include "shell/NqBaseApp.h"

BOOL CNqBaseApp::ReinitialiseTarget() { return FALSE; }
