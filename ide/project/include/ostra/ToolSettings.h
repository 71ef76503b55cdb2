// Ostra's settings in the current user's store: its own key Software\Vorne\Ostra with one
// sub-key per section, and the tool folder keys Software\Vorne\<tool> that it shares with
// the other programs of the tool set. A tool folder value may hold "%J5TOOLBASE%", the
// folder above the one that holds Ostra.
#pragma once

#include <string>
#include <string_view>

#include "platform/RegistryStore.h"

namespace ostra {

// Value names of the program's key whose spelling is its own and must stay so.
namespace profile {
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kWindowPlacement = "Window Placemnt";
inline constexpr const char* kFont = "Font";
inline constexpr const char* kSystemIncludeDisplay = "System Include Display";
inline constexpr const char* kResponseFileDelete = "Response File Delete";
inline constexpr const char* kBuildLog = "Buile Log";
inline constexpr const char* kBuildLogPath = "Buile Log Path";
inline constexpr const char* kRecentTargetMcu = "Recent Target MCU";
inline constexpr const char* kTreeAllowDocking = "Tree AllowDockingSate";
inline constexpr const char* kOutputAllowDocking = "Output AllowDockingSate";
}  // namespace profile

// The six tool folders the System path dialog edits, in the order it writes them, with
// the folder each defaults to (below the tool base folder, the one above the program's).
struct ToolFolder {
  const char* tool;
  const char* name;
  const char* defaultValue;
};
inline constexpr ToolFolder kToolFolders[] = {
    {"Tarn", "ExePath", "%J5TOOLBASE%/bin"}, {"Dolvo", "ExePath", "%J5TOOLBASE%/bin"},
    {"Vexo", "ExePath", "%J5TOOLBASE%/bin"}, {"Tarn", "IncPath", "%J5TOOLBASE%/inc"},
    {"Dolvo", "DclPath", "%J5TOOLBASE%/dcl"}, {"Dolvo", "LibPath", "%J5TOOLBASE%/lib"},
};
inline constexpr const ToolFolder& kDclFolder = kToolFolders[4];

// The documented default of a value of the program's key (section, name), as text; empty
// when the value has none.
std::string ProfileDefault(std::string_view section, std::string_view name);

class OstraSettings {
 public:
  // ideFolder: the folder of the Ostra program.
  OstraSettings(platform::RegistryStore store, std::string ideFolder)
      : m_store(std::move(store)), m_ideFolder(std::move(ideFolder)) {}

  // The program's own key, with the class library's profile rules: an absent or
  // unreadable integer gives the default.
  int GetProfileInt(std::string_view section, std::string_view name, int defaultValue) const;
  std::string GetProfileString(std::string_view section, std::string_view name,
                               std::string_view defaultValue = {}) const;
  bool WriteProfileInt(std::string_view section, std::string_view name, int value) const;
  bool WriteProfileString(std::string_view section, std::string_view name, std::string_view value) const;

  // The value under Software\Vorne\<tool>, or the default when the key or value is absent
  // or empty; the first "%J5TOOLBASE%" is replaced by the tool base folder.
  std::string ReadToolSetting(std::string_view tool, std::string_view name, std::string_view defaultValue = {}) const;
  // Errors are ignored, as the callers expect.
  void WriteToolSetting(std::string_view tool, std::string_view name, std::string_view text) const;
  // Whether the tool key holds the value at all (an empty one too).
  bool HasToolSetting(std::string_view tool, std::string_view name) const;

  // The parent folder of the program's folder, without a trailing separator.
  std::string ToolBaseFolder() const;
  const std::string& ideFolder() const { return m_ideFolder; }
  const platform::RegistryStore& store() const { return m_store; }

 private:
  platform::RegistryStore m_store;
  std::string m_ideFolder;
};

}  // namespace ostra
