// Kasmo's response files: "@name" arguments whose words join the command line.
#pragma once

#include <string>
#include <vector>

namespace kasmo {

// Splits the text of a response file into words: blanks and line ends separate them,
// "#", ";" and "//" start a comment to the end of the line, and blanks after a lone "/"
// do not end its word. A word keeps at most 1023 characters.
std::vector<std::string> responseFileWords(const std::string& text);

}  // namespace kasmo
