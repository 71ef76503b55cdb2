#include "status/FileVersionInfo.h"

#include <optional>

#include "platform/DynamicLibrary.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace {

// The mark's name: the file name without folder, "lib" and extension ("libAmbrel.so"
// gives "Ambrel").
std::string markName(const std::string& file) {
  std::string name = platform::fileNameOf(file);
  if (name.rfind("lib", 0) == 0) name.erase(0, 3);
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

BOOL CFileVersionInfo::Create(const CString& path) {
  Free();
  const std::string& given = path.str();
  std::optional<std::string> file = platform::findLibraryFile(platform::folderOf(given), platform::fileNameOf(given));
  if (!file) return FALSE;
  std::optional<std::string> version = platform::readLibraryFileVersion(*file, markName(*file));
  if (!version) return FALSE;
  m_version = *version;
  m_dwTranslation = kTranslation;
  return TRUE;
}

CString CFileVersionInfo::GetStringValue(const CString& name, DWORD translation) const {
  if (m_version.empty()) return CString();
  if (translation != 0 && translation != m_dwTranslation) return CString();
  if (name != "FileVersion" && name != "ProductVersion") return CString();
  return CString(m_version);
}

CString CFileVersionInfo::ValuePath(const CString& name, DWORD translation) {
  return CString(platform::format("\\StringFileInfo\\%08x\\%s", static_cast<unsigned>(translation), name.GetString()));
}

void CFileVersionInfo::Free() {
  m_version.clear();
  m_dwTranslation = 0;
}
