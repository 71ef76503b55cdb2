// The version of a program or library file: the version mark compiled into it (this
// platform has no version resources), the one the About box reads. A file without a mark
// gives false and an empty object, as a file without a version resource does.
#pragma once

#include <string>

#include "platform/afx/CString.h"

class CFileVersionInfo {
 public:
  CFileVersionInfo() = default;
  ~CFileVersionInfo() { Free(); }

  // The file's mark, its name found without regard to case ("x.dll" standing for
  // libX.so); the mark is named after the file's stem.
  BOOL Create(const CString& path);
  // "FileVersion" and "ProductVersion" give the mark; any other name, or an empty
  // object, gives an empty text. translation 0: the object's own.
  CString GetStringValue(const CString& name, DWORD translation = 0) const;
  CString GetFileVersion() const { return GetStringValue("FileVersion"); }
  CString GetProductVersion() const { return GetStringValue("ProductVersion"); }
  // The value path a name has in a translation: "\StringFileInfo\041104b0\FileVersion".
  static CString ValuePath(const CString& name, DWORD translation);
  void Free();

  // U.S. English, Unicode: the translation every compiled-in mark stands for.
  static constexpr DWORD kTranslation = 0x040904B0;

 private:
  std::string m_version;
  DWORD m_dwTranslation = 0;
};
