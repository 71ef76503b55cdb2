// The address fields of the Mapping and Simulation pages: expressions evaluated by the
// debugger's evaluator in the scope of the program counter.
#pragma once

#include "platform/afx/CString.h"

// 0 with the value, else the string id of the evaluator's message, or rangeMessage for a
// value that does not fit in 32 bits.
UINT EvaluateAddressField(const CString& text, DWORD scope, DWORD* value, UINT rangeMessage);
