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
