// The response files of the converters and the librarian: an argument "@" and a name
// whose text joins the command text.
#pragma once

#include <string>

namespace objtools {

// Appends the file's text to `text`: "//" and "#" start comments up to the line end, which
// become one blank, as does every line end. A trailing "," or ";" of the name is taken off
// and appended after the text. False when the file cannot be read.
bool appendResponseFile(std::string name, std::string& text);

}  // namespace objtools
