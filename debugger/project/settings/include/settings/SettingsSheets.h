// The two settings sheets of the Tool menu, as the main frame's commands build them.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/PropertySheet.h"

// A sheet with its pages, which live as long as it does.
struct SettingsSheet {
  std::vector<std::unique_ptr<CPropertyPage>> pages;
  std::unique_ptr<CPropertySheet> sheet;
};

// "Environment settings": Project, Communications parameters, Directories, Format and
// Others, for every target kind.
SettingsSheet BuildEnvironmentSheet();
// "Operation settings": the pages that fit the target kind, in the order Mapping, Clock,
// Reset, Simulation, Action of executed programs. The Clock page is offered when the
// emulator reports its OSC or XT clock as one it can choose (both are read once).
SettingsSheet BuildOperationSheet();
