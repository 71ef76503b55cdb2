#include "ostra/ToolSettings.h"

#include <charconv>
#include <string>

#include "platform/Path.h"

namespace ostra {

namespace {

constexpr std::string_view kOwnKey = "Software\\Vorne\\Ostra\\";
constexpr std::string_view kToolKey = "Software\\Vorne\\";
constexpr std::string_view kToolBaseToken = "%J5TOOLBASE%";

struct ProfileValue {
  const char* section;
  const char* name;
  const char* defaultText;
};

// The values whose default is not 0 or empty.
constexpr ProfileValue kProfileDefaults[] = {
    {"Settings", "Recent File Size", "5"},
    {"Settings", "Recent Project Size", "5"},
    {"Settings", "Tab Size", "4"},
    {"Settings", "Open Option", "%FILEPATH%"},
    {"Settings", "TagJump Option", "%FILEPATH%"},
    {"Settings", "Tree AllowDockingSate", "61440"},
    {"Settings", "Output AllowDockingSate", "61440"},
    {"Font", "CharSet", "1"},
    {"Font", "FaceName", "System"},
};

std::string ownKey(std::string_view section) { return std::string(kOwnKey) + std::string(section); }

}  // namespace

std::string ProfileDefault(std::string_view section, std::string_view name) {
  for (const ProfileValue& v : kProfileDefaults)
    if (platform::equalsNoCase(v.section, section) && platform::equalsNoCase(v.name, name)) return v.defaultText;
  return {};
}

int OstraSettings::GetProfileInt(std::string_view section, std::string_view name, int defaultValue) const {
  std::optional<std::string> text = m_store.readValue(ownKey(section), name);
  if (!text) return defaultValue;
  int value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && end == text->data() + text->size() ? value : defaultValue;
}

std::string OstraSettings::GetProfileString(std::string_view section, std::string_view name,
                                            std::string_view defaultValue) const {
  return m_store.readValue(ownKey(section), name).value_or(std::string(defaultValue));
}

bool OstraSettings::WriteProfileInt(std::string_view section, std::string_view name, int value) const {
  return m_store.writeValue(ownKey(section), name, std::to_string(value));
}

bool OstraSettings::WriteProfileString(std::string_view section, std::string_view name,
                                       std::string_view value) const {
  return m_store.writeValue(ownKey(section), name, value);
}

std::string OstraSettings::ReadToolSetting(std::string_view tool, std::string_view name,
                                           std::string_view defaultValue) const {
  std::string value = m_store.readValue(std::string(kToolKey) + std::string(tool), name).value_or("");
  if (value.empty()) value = defaultValue;
  if (std::size_t at = value.find(kToolBaseToken); at != std::string::npos)
    value.replace(at, kToolBaseToken.size(), ToolBaseFolder());
  return value;
}

void OstraSettings::WriteToolSetting(std::string_view tool, std::string_view name, std::string_view text) const {
  m_store.writeValue(std::string(kToolKey) + std::string(tool), name, text);
}

bool OstraSettings::HasToolSetting(std::string_view tool, std::string_view name) const {
  return m_store.readValue(std::string(kToolKey) + std::string(tool), name).has_value();
}

std::string OstraSettings::ToolBaseFolder() const {
  std::string folder = platform::nativePath(m_ideFolder);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  std::size_t slash = folder.rfind('/');
  // The program in the root folder: its parent is the root itself, written without the
  // separator as every base is.
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

}  // namespace ostra
