// Each family of macro command bodies adds its bodies, by command code, to the table the
// driver calls.
#pragma once

#include <map>

#include "frame/MainFrame.h"

// D and DPC.
void AddRegisterBodies(std::map<int, MacroBody>& bodies);
// DCM, DDM and DGM.
void AddMemoryDisplayBodies(std::map<int, MacroBody>& bodies);
