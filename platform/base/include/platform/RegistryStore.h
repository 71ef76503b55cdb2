// The current user's registry values, kept in an INI file (IniFile): one section per key path
// ("Software\Vorne\Holvet\Ports"), one "name=value" line per value. Key paths and value
// names compare without regard to case, as the registry's do. The default store lives in
// ${XDG_CONFIG_HOME:-$HOME/.config}/vorne/registry.ini; tests and tools may name another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class RegistryStore {
 public:
  explicit RegistryStore(std::string filePath) : m_path(std::move(filePath)) {}

  // The current user's store, at the path that the environment gives now.
  static RegistryStore currentUser();
  static std::string currentUserPath();

  // The value, or nothing when the file, the key or the value is missing.
  std::optional<std::string> readValue(std::string_view keyPath, std::string_view name) const;

  // Sets one value, creating the file, its folder and the key as needed; the file is
  // replaced whole, so a failed write leaves the old one. False on failure or when the
  // value holds a line break (it would not read back).
  bool writeValue(std::string_view keyPath, std::string_view name, std::string_view value) const;
  // Removes one value, or a key with all its values; false when there was none or the
  // file could not be written.
  bool removeValue(std::string_view keyPath, std::string_view name) const;
  bool removeKey(std::string_view keyPath) const;

  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

}  // namespace platform
