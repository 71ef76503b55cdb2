// The version a TCD file's first line holds, which the set-up frame shows before the load.
#include <algorithm>
#include <string>

#include "files/TcdFileLoader.h"
#include "platform/InputFile.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

BOOL ReadTcdVersion(const std::string& path, CString* version) {
  CNqBaseApp& a = *GetNqBaseApp();
  constexpr UINT kStop = MB_ICONSTOP, kNoHelp = static_cast<UINT>(-1);
  // Only the first line's first 100 characters count.
  std::string line;
  if (platform::readInputFileHead(path, line, 100) != platform::ReadStatus::Ok) {
    a.ShowMessageId(IDS_FILE_OPEN_ERROR, kStop, kNoHelp);
    return FALSE;
  }
  line.resize(std::min(line.size(), line.find('\n')));
  // The version stands at positions 13 to 16; a shorter line holds none.
  if (line.size() < 17) {
    a.ShowMessageId(IDS_FILE_READ_ERROR, kStop, kNoHelp);
    return FALSE;
  }
  const std::string major = line[15] == '0' ? line.substr(16, 1) : line.substr(15, 2);
  *version = CString(major + "." + line.substr(13, 2));
  return TRUE;
}
