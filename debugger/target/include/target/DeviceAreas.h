// The areas of the device definition as the target command layer sees them: the reader
// of the device definition sets them (tests set them themselves). The memory maps take
// them as the one range a target that reports none has; the change lists refuse
// addresses outside them.
#pragma once

#include "target/TargetAddress.h"

struct TargetAreaBounds {
  CCodeAddress codeStart, codeEnd;
  CDataAddress dataStart, dataEnd;
  CDataAddress sfrStart, sfrEnd;
};
extern TargetAreaBounds g_TargetAreaBounds;

// The general area: segment 1, offset 0 up to offset 0xFFFF of the segment below the
// device's last one (so empty, end below start, on a device of one segment).
extern CGeneralAddress g_GeneralAreaStart;
extern CGeneralAddress g_GeneralAreaEnd;

inline CCodeAddress GetDclCodeAreaStart() { return g_TargetAreaBounds.codeStart; }
inline CCodeAddress GetDclCodeAreaEnd() { return g_TargetAreaBounds.codeEnd; }
inline CDataAddress GetDclDataAreaStart() { return g_TargetAreaBounds.dataStart; }
inline CDataAddress GetDclDataAreaEnd() { return g_TargetAreaBounds.dataEnd; }
inline CDataAddress GetDclSfrAreaStart() { return g_TargetAreaBounds.sfrStart; }
inline CDataAddress GetDclSfrAreaEnd() { return g_TargetAreaBounds.sfrEnd; }
