// The file names that the program loaders and verifiers open. The user's spelling is kept:
// a name without extension, or ending in ".", gets the form's extension (found without
// regard to case, so "prog" opens "prog.HEX" when that is the file there).
#pragma once

#include <string>
#include <string_view>

// The name to open: as given, or completed with `extension` (".hex", ".s") as above.
std::string CompleteProgramFileName(std::string_view name, std::string_view extension);
// True when the name's extension is empty, "." or `extension` in any letters.
bool HasProgramFileExtension(std::string_view name, std::string_view extension);
// The name with its extension replaced ("prog.s" -> "prog.sym").
std::string ReplaceExtension(std::string_view name, std::string_view extension);
