// The chip name of a device definition file: the first "#TARGET" line, between its
// first two double quotes, in upper case.
#include <fstream>

#include "platform/Path.h"
#include "platform/Text.h"
#include "shell/NqBaseApp.h"

BOOL CNqBaseApp::ReadDclTargetName(CString path) {
  std::ifstream in(platform::nativePath(path.str()), std::ios::binary);
  if (!in) return FALSE;
  std::string line;
  while (std::getline(in, line)) {
    line = platform::toUpper(line);
    if (line.rfind("#TARGET", 0) != 0) continue;
    std::size_t open = line.find('"');
    std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) return FALSE;
    m_strTargetMcuName = CString(line.substr(open + 1, close - open - 1));
    return TRUE;
  }
  return FALSE;
}
