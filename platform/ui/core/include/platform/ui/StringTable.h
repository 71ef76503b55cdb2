// The string tables of the windowed programs as their resource generator writes them: one
// table of entries sorted by id for each language; a program's resource set answers
// FindString from the table of the user's language.
#pragma once

#include <cstddef>

enum class StringLanguage { English, Japanese };

struct StringTableEntry {
  unsigned id;
  const char* text;
};

struct StringTableView {
  const StringTableEntry* entries;
  std::size_t count;
};
