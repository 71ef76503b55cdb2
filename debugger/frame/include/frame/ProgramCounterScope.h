#pragma once

#include "platform/afx/AfxTypes.h"

// The program counter's linear address: the scope in which the address fields of the
// file commands and the memory dialogs evaluate their expressions.
DWORD ProgramCounterScope();
