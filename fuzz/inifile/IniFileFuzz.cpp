// Any text as a settings profile: reading it back from its own text changes nothing, a
// key that is set reads back, and the rest of the file survives the edit unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(bytes), size);
  platform::IniFile file(text);
  std::string once = file.text();
  if (platform::IniFile(once).text() != once) std::abort();

  // The first line names the section and key to edit.
  std::string_view first = text.substr(0, text.find('\n'));
  std::string_view section = first.substr(0, first.find(' '));
  std::string_view key = first.size() > section.size() ? first.substr(section.size() + 1) : "Key";
  auto before = file.value("Other", "Kept");
  platform::IniFile edited = file;
  if (edited.setValue(section, key, "value")) {
    if (edited.value(section, key).value_or("") != "value") std::abort();
    if (!platform::equalsNoCase(section, "Other") || !platform::equalsNoCase(key, "Kept"))
      if (edited.value("Other", "Kept") != before) std::abort();
  }
  edited.removeSection(section);
  if (edited.value(section, key)) std::abort();
  return 0;
}
