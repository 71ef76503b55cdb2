// The text of an INI file as its lines, read and edited in place, so that everything a
// change does not touch (other sections and keys, comments, blank lines, line ends, an
// editor's UTF-8 mark) is written back as it was. "[name]" starts a section, ";" a
// comment, "key=value" is a key; section and key names compare without regard to case.
// A name may stand more than once: lookups take its first occurrence, and a section
// that repeats is searched in every place it stands, in file order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view text);

  // The file's text, or an empty file when it cannot be read.
  static IniFile read(const std::string& path);

  // The key's value with the blanks around it removed, or nothing when it is absent.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  // Sets the key: in place when it exists (keeping its spelling), else after the last key
  // of the section, else in a new section at the end. False, and nothing changed, for a
  // name or value that would not read back (line breaks, "=" or a leading ";" or "[" in
  // the key, "]" or surrounding blanks in the section).
  bool setValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's first occurrence; false when there is none.
  bool removeKey(std::string_view section, std::string_view key);
  // Removes every occurrence of the section with its lines; false when there is none.
  bool removeSection(std::string_view section);

  std::string text() const;
  // Replaces the file whole through a temporary file, creating its folder; the old file
  // stays as it was when anything fails.
  bool write(const std::string& path) const;

 private:
  // Index of the key's line, or nothing.
  std::optional<std::size_t> findKey(std::string_view section, std::string_view key) const;
  // Index after the last key line (or the header) of the section's first occurrence.
  std::optional<std::size_t> sectionEnd(std::string_view section) const;

  std::vector<std::string> m_lines;
  bool m_crlf = false;
  bool m_utf8Mark = false;
};

}  // namespace platform
