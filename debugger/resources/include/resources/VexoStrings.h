// The string table of Vexo in English and Japanese, compiled into the program from the
// text files beside this folder (strings.en.txt, strings.ja.txt). The ids are named in
// the generated VexoStringIds.h; every entry has both texts (the English one where no
// Japanese text exists).
#pragma once

#include "platform/ui/StringTable.h"
#include "resources/VexoStringIds.h"

using VexoStringEntry = StringTableEntry;
using VexoStringTable = StringTableView;
VexoStringTable VexoStringTableOf(StringLanguage language);

// The entry's text in the language, or nullptr when the table has no such entry.
const char* LoadVexoString(unsigned id, StringLanguage language);
