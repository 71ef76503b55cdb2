// Look-ups in the keyword and option tables: whole names, without regard to case.
#include "MacroKeywords.h"

#include <cstring>
#include <strings.h>

namespace {

bool sameName(const char* name, std::string_view word) {
  return std::strlen(name) == word.size() && strncasecmp(name, word.data(), word.size()) == 0;
}

}  // namespace

const MacroKeyword* findKeyword(const MacroKeyword* table, std::string_view word) {
  for (; table->name; ++table)
    if (sameName(table->name, word)) return table;
  return nullptr;
}

int findOption(std::string_view name) {
  for (const MacroOption* option = OptionKeywords; option->name; ++option)
    if (sameName(option->name, name)) return option->value;
  return 0;
}
