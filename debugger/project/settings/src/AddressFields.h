// The address fields of the Mapping and Simulation pages: expressions evaluated by the
// debugger's evaluator in the scope of the program counter.
#pragma once

#include "platform/afx/CString.h"

// 0 with the low 32 bits of the value, else the string id of the evaluator's message.
UINT EvaluateAddressField(const CString& text, DWORD scope, DWORD* value);
