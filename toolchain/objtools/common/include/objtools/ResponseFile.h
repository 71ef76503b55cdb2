// The response files of the converters and the librarian: an argument "@" and a name
// whose text joins the command text.
#pragma once

#include <string>
#include <string_view>

namespace objtools {

// Appends the file's text to `text`: "//" and "#" start comments up to the line end, which
// become one blank, as does every line end. A trailing "," or ";" of the name is taken off
// and appended after the text. False when the file cannot be read, or is no regular file.
bool appendResponseFile(std::string_view name, std::string& text);

// The file that appendResponseFile reads for a name: the name without its trailing "," or ";".
std::string_view responseFileName(std::string_view name);

}  // namespace objtools
