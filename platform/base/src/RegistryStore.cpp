/*
 * Keeps registry-like values in an INI file: the key path is the section and the value name is the
 * key. Reads and changes each load the file afresh, and a change is saved only if the edit
 * succeeded.
 */
#include "platform/RegistryStore.h"

#include "platform/IniFile.h"
#include "SettingsFolder.h"

namespace platform {

std::string RegistryStore::currentUserPath() { return userSettingsFolder() + "registry.ini"; }

RegistryStore RegistryStore::currentUser() { return RegistryStore(currentUserPath()); }

std::optional<std::string> RegistryStore::readValue(std::string_view keyPath, std::string_view name) const {
  return IniFile::read(m_path).value(keyPath, name);
}

bool RegistryStore::writeValue(std::string_view keyPath, std::string_view name, std::string_view value) const {
  IniFile file = IniFile::read(m_path);
  return file.setValue(keyPath, name, value) && file.write(m_path);
}

bool RegistryStore::removeValue(std::string_view keyPath, std::string_view name) const {
  IniFile file = IniFile::read(m_path);
  return file.removeKey(keyPath, name) && file.write(m_path);
}

bool RegistryStore::removeKey(std::string_view keyPath) const {
  IniFile file = IniFile::read(m_path);
  // Removes only sections with this very name; a subkey such as "A\\B" outlives "A".
  return file.removeSection(keyPath) && file.write(m_path);
}

}  // namespace platform
