#include "frame/FileNames.h"

#include <string>

CString NameWithExtension(const CString& chosen, const char* extension) {
  const std::string name = chosen.str();
  const std::size_t slash = name.find_last_of('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  if (file.find('.') != std::string::npos && !file.ends_with('.')) return chosen;
  return CString((name + (file.ends_with('.') ? "" : ".") + extension).c_str());
}
