// The chip name of a device definition file: the first "#TARGET" line, between its
// first two double quotes, in upper case.
#include <sstream>

#include "files/ChipFileFolders.h"
#include "platform/InputFile.h"
#include "platform/Text.h"
#include "shell/NqBaseApp.h"

BOOL ReadDclChipName(const CString& path, CString* name) {
  std::string bytes;
  if (platform::readInputFile(path.str(), bytes) != platform::ReadStatus::Ok) return FALSE;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    line = platform::toUpper(line);
    if (line.rfind("#TARGET", 0) != 0) continue;
    std::size_t open = line.find('"');
    std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) return FALSE;
    *name = CString(line.substr(open + 1, close - open - 1));
    return TRUE;
  }
  return FALSE;
}

BOOL CNqBaseApp::ReadDclTargetName(CString path) { return ReadDclChipName(path, &m_strTargetMcuName); }

std::string WithoutKvPrefix(const std::string& chip) {
  if (chip.size() < 2 || (chip[0] != 'K' && chip[0] != 'k') || (chip[1] != 'V' && chip[1] != 'v')) return {};
  return chip.substr(0, 1) + chip.substr(2);
}
