#include "macrorun/MacroFileNames.h"

#include <cctype>
#include <string_view>

#include "platform/Path.h"

namespace {

bool isUsedAsWritten(std::string_view name) {
  if (name.starts_with("/") || name.starts_with("\\\\")) return true;
  return name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
         (name[2] == '\\' || name[2] == '/');
}

}  // namespace

bool IsMacroPathAsWritten(const char* name) { return isUsedAsWritten(name ? name : ""); }

CString MacroFilePath(const CString& scriptFolder, const char* name) {
  const std::string_view written = name ? name : "";
  if (isUsedAsWritten(written)) return CString(std::string(written));
  return CString(scriptFolder.str() + platform::nativePath(written));
}
