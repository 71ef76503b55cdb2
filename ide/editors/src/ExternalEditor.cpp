#include "editors/ExternalEditor.h"

#include <unistd.h>

#include "ostra/ProjectPaths.h"
#include "platform/Path.h"

namespace ostra::editors {

namespace {

void replaceAll(std::string& word, const std::string& token, const std::string& value) {
  for (std::size_t at = word.find(token); at != std::string::npos; at = word.find(token, at + value.size()))
    word.replace(at, token.size(), value);
}

}  // namespace

std::vector<std::string> EditorArguments(const std::string& templateText, const std::string& path, int line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < templateText.size()) {
    at = templateText.find_first_not_of(" \t", at);
    if (at == std::string::npos) break;
    const std::size_t end = std::min(templateText.find_first_of(" \t", at), templateText.size());
    std::string word = templateText.substr(at, end - at);
    replaceAll(word, "%FILEPATH%", path);
    replaceAll(word, "%LINE%", line > 0 ? std::to_string(line) : std::string());
    words.push_back(word);
    at = end;
  }
  return words;
}

bool MayOpenWithDesktop(const std::string& path) {
  const std::string native = platform::nativePath(path);
  if (!platform::isRegularFile(native)) return false;
  return ::access(native.c_str(), X_OK) != 0 && LowerExtension(path) != ".desktop";
}

}  // namespace ostra::editors
