// The families of macro command bodies: each adds its bodies to the table by code.
#pragma once

#include <map>

#include "frame/MainFrame.h"

using MacroBodyTable = std::map<int, MacroBody>;

// G, STPOV and STP.
void AddRunControlBodies(MacroBodyTable& bodies);
// SBC, DBP, SBP and HBP, RBP, DBS, SRD1 and SRD2.
void AddBreakBodies(MacroBodyTable& bodies);
