#include "resources/VexoStrings.h"

#include <algorithm>

const char* LoadVexoString(unsigned id, StringLanguage language) {
  VexoStringTable table = VexoStringTableOf(language);
  const VexoStringEntry* end = table.entries + table.count;
  const VexoStringEntry* at =
      std::lower_bound(table.entries, end, id, [](const VexoStringEntry& e, unsigned key) { return e.id < key; });
  return at != end && at->id == id ? at->text : nullptr;
}
