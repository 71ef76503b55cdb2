/*
 * Reads the user's language from the environment and sets the C library's locale, keeping number
 * formats neutral.
 */
#include "platform/ui/Locale.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

bool IsJapaneseUserLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The first one with a value decides alone, even if a later
    // one names Japanese.
    if (!value || !*value) continue;
    std::string_view locale(value);
    // "ja" and "ja_JP.UTF-8" match, while "jav" does not, as its third character is no separator.
    return locale.substr(0, 2) == "ja" && (locale.size() == 2 || std::string_view("_.@").find(locale[2]) != std::string_view::npos);
  }
  return false;
}

void UseUserLocale() {
  std::setlocale(LC_ALL, "");
  // Must follow the LC_ALL call, which would override it. It keeps the point as decimal sign in
  // printf and strtod.
  std::setlocale(LC_NUMERIC, "C");
}
