// The microcontrollers a user may choose: the titles of the device definition files
// (".dcl") installed in the program's folder and in the device folder. The files are not
// opened; their names are the list.
#pragma once

#include <string>
#include <vector>

namespace ostra {

// The titles of the ".dcl" files of the folders, folder by folder, each title once (titles
// compared without regard to case: the first spelling found stays). A missing folder
// gives nothing.
std::vector<std::string> InstalledMicrocontrollers(const std::vector<std::string>& folders);

}  // namespace ostra
