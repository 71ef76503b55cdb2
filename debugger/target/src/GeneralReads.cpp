#include "target/GeneralReads.h"

#include "target/TargetResult.h"

// The general memory object is not part of the program yet: every read above segment 0
// fails, so no caller takes an unread byte for target memory.
WORD ReadGeneralBytes(const CGeneralAddress&, int, CCodeByteCell*) { return TARGET_ERROR; }
