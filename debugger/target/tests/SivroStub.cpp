// A simulator library that lacks one of the entry points the debugger binds
// (SetIECntAddress, which it exports under another name): the binding must refuse it.
// Nothing here is ever called.
#include "shell/SimEntryPoints.h"

#define SetIECntAddress SetIECntAddressLeftOut
#define STUB_ENTRY(name) \
  extern "C" __attribute__((visibility("default"))) int name() { return 0; }
VEXO_SIM_ENTRY_POINTS(STUB_ENTRY)
