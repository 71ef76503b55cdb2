// The device definition's bounds, as linear addresses (segment in bits 16 to 23): all 0
// at program start, set after every reading of the device definition. The application's
// area checks, the target layer's maps, change lists, fills and searches and the file
// layer all read these.
#pragma once

#include "platform/afx/AfxTypes.h"

struct DclLimitValues {
  DWORD codeStart = 0;
  DWORD codeEnd = 0;
  DWORD dataStart = 0;
  DWORD dataEnd = 0;
  DWORD generalStart = 0;
  DWORD generalEnd = 0;
  BYTE lastSegment = 0;  // the highest physical segment
  DWORD sfrStart = 0;
  DWORD sfrEnd = 0;
  DWORD romWindowStart = 0;
  DWORD romWindowEnd = 0;
};

extern DclLimitValues DclLimits;
