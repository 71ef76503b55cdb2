// The readers reach the target layer, whose result check may re-initialise a target that
// was powered anew; start-up brings that re-initialisation, and until then these tests
// and the fuzz targets, which never power a target anew, stand in for it.
#include "shell/NqBaseApp.h"

BOOL CNqBaseApp::ReinitialiseTarget() { return FALSE; }
