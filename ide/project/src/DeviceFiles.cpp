#include "ostra/DeviceFiles.h"

#include <dirent.h>

#include <algorithm>

#include "ostra/ProjectPaths.h"
#include "platform/Path.h"

namespace ostra {

std::vector<std::string> InstalledMicrocontrollers(const std::vector<std::string>& folders) {
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    DIR* dir = ::opendir(platform::nativePath(folder.empty() ? "." : folder).c_str());
    if (!dir) continue;
    std::vector<std::string> found;
    while (dirent* entry = ::readdir(dir)) {
      const std::string file = entry->d_name;
      if (LowerExtension(file) == ".dcl" && file.size() > 4) found.push_back(file.substr(0, file.size() - 4));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    for (const std::string& title : found) {
      const bool known = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& name) { return platform::equalsNoCase(name, title); });
      if (!known) names.push_back(title);
    }
  }
  return names;
}

}  // namespace ostra
