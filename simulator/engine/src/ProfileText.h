// An INI text as the profile functions read it: "[section]" lines, "key=value" lines and
// ";" comments; section and key names compare without regard to case, and the first
// occurrence of a key wins. Values are trimmed and lose one pair of enclosing quotes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CProfileText {
 public:
  struct Value {
    std::string text;
    int line = 0;
  };

  explicit CProfileText(std::string_view text);

  // The key's value, or nullptr when the key is absent.
  const Value* find(std::string_view section, std::string_view key) const;
  // Lines that are neither section, key, comment nor blank.
  const std::vector<int>& badLines() const { return m_badLines; }

 private:
  void readLine(std::string_view line, int number, std::string& section);

  std::map<std::pair<std::string, std::string>, Value> m_values;
  std::vector<int> m_badLines;
};

// The profile integer forms: decimal digits with an optional "-", or "0x" and hexadecimal
// digits; nullopt for anything else. Values beyond 32 bits come back as 0x100000000.
std::optional<int64_t> parseProfileInteger(std::string_view text);
