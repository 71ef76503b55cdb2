// The string table of Ostra in English and Japanese, compiled into the program from the
// text files beside this folder (strings.en.txt, strings.ja.txt), the ids named in the
// generated OstraStringIds.h.
#pragma once

#include "platform/ui/StringTable.h"
#include "resources/OstraStringIds.h"

using OstraStringEntry = StringTableEntry;
using OstraStringTable = StringTableView;
OstraStringTable OstraStringTableOf(StringLanguage language);

// The entry's text in the language, or nullptr when the table has no such entry.
const char* LoadOstraString(unsigned id, StringLanguage language);
