// The areas of the device definition as the target command layer sees them, read off
// the device limits (tests set those themselves). The memory maps take them as the one
// range a target that reports none has; the change lists refuse addresses outside them.
#pragma once

#include "shell/DclLimits.h"
#include "target/TargetAddress.h"

// The general area: segment 1, offset 0 up to offset 0xFFFF of the segment below the
// device's last one (so empty, end below start, on a device of one segment).
extern CGeneralAddress g_GeneralAreaStart;
extern CGeneralAddress g_GeneralAreaEnd;

inline CCodeAddress GetDclCodeAreaStart() { return CCodeAddress(DclLimits.codeStart); }
inline CCodeAddress GetDclCodeAreaEnd() { return CCodeAddress(DclLimits.codeEnd); }
inline CDataAddress GetDclDataAreaStart() { return CDataAddress(DclLimits.dataStart); }
inline CDataAddress GetDclDataAreaEnd() { return CDataAddress(DclLimits.dataEnd); }
inline CDataAddress GetDclSfrAreaStart() { return CDataAddress(DclLimits.sfrStart); }
inline CDataAddress GetDclSfrAreaEnd() { return CDataAddress(DclLimits.sfrEnd); }
