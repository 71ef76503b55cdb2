/*
 * Turns an editor template into an argument vector and decides whether a file may go to the
 * desktop; neither function starts a program itself.
 */
#include "editors/ExternalEditor.h"

#include <unistd.h>

#include "ostra/ProjectPaths.h"
#include "platform/Path.h"

namespace ostra::editors {

namespace {

// The search resumes behind the inserted value, so a value that contains the token cannot make the
// loop run forever.
void replaceAll(std::string& word, const std::string& token, const std::string& value) {
  for (std::size_t at = word.find(token); at != std::string::npos; at = word.find(token, at + value.size()))
    word.replace(at, token.size(), value);
}

}  // namespace

std::vector<std::string> EditorArguments(const std::string& templateText, const std::string& path, int line) {
  // Words are split at blanks and tabs outside double quotes; the quotes group and go.
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : templateText) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone begins a word, so "" in the template yields an empty argument.
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  for (std::string& w : words) {
    replaceAll(w, "%FILEPATH%", path);
    replaceAll(w, "%LINE%", line > 0 ? std::to_string(line) : std::string());
  }
  return words;
}

bool MayOpenWithDesktop(const std::string& path) {
  const std::string native = platform::nativePath(path);
  // Missing files and folders are refused here, before the execute permission is asked for.
  if (!platform::isRegularFile(native)) return false;
  return ::access(native.c_str(), X_OK) != 0 && LowerExtension(path) != ".desktop";
}

}  // namespace ostra::editors
