// Libraries loaded by name at run time. A name given as "X.dll" or "X" is looked for as
// "libX.so" and "X.so" beside the running program; a name with a folder is used as given.
#pragma once

#include <optional>
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

  // Loads the library; false with error() set when no candidate loads.
  bool load(const std::string& name);
  // Loads from one folder only (the candidates of load() inside that folder).
  bool loadFrom(const std::string& folder, const std::string& name);
  void unload();
  bool isLoaded() const { return m_handle != nullptr; }

  // The address of an exported symbol, or nullptr.
  void* symbol(const char* name) const;
  template <typename Fn>
  Fn function(const char* name) const {
    return reinterpret_cast<Fn>(symbol(name));
  }

  const std::string& error() const { return m_error; }
  const std::string& path() const { return m_path; }

 private:
  void* m_handle = nullptr;
  std::string m_path;
  std::string m_error;
};

// The compiled-in file version of the library at path (its name found without regard to
// case, "x.dll" standing for libX.so) that cmake's j5_export_file_version marked with
// exportName; read from the file without loading it. Nothing when the file cannot be
// read or holds no such mark.
std::optional<std::string> readLibraryFileVersion(const std::string& path, const std::string& exportName);
// The same mark in a file of any kind (a program), named by its path.
std::optional<std::string> readFileVersion(const std::string& file, const std::string& exportName);

}  // namespace platform
