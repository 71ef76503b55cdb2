// A settings profile: an INI file read and written with the rules of the Windows
// private-profile functions that the programs were written against. A missing file or
// key gives the caller's default; sections and keys compare without regard to case; a
// value loses the blanks around it and one pair of enclosing quotes. Every call reads the
// file anew, so edits by the user or another program are seen; every write replaces the
// file whole through a temporary file, so a failed write never truncates or loses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class IniFile;

class IniProfile {
 public:
  explicit IniProfile(std::string path) : m_path(std::move(path)) {}

  // The value, or the default when the key is missing; cut to maxLength bytes (never
  // inside a UTF-8 character), as a read into the caller's buffer is.
  std::string getString(std::string_view section, std::string_view key, std::string_view defaultValue,
                        std::size_t maxLength = kNoLimit) const;
  // The value as the Windows integer read takes it (parseProfileInt); the default when the
  // key is missing or its value empty.
  uint32_t getInt(std::string_view section, std::string_view key, int32_t defaultValue) const;

  // False when the file cannot be written or the text would not read back.
  bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
  // Written as signed decimal.
  bool writeInt(std::string_view section, std::string_view key, int32_t value) const;
  bool removeKey(std::string_view section, std::string_view key) const;
  bool removeSection(std::string_view section) const;

  const std::string& path() const { return m_path; }

  // The same reads on a file read once, for a reader that takes many keys of a file
  // that nothing writes meanwhile.
  static std::string stringIn(const IniFile& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t maxLength = kNoLimit);
  static uint32_t intIn(const IniFile& file, std::string_view section, std::string_view key, int32_t defaultValue);

  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

 private:
  std::string m_path;
};

}  // namespace platform
