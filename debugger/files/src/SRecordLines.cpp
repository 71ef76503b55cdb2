#include "SRecordLines.h"

#include <algorithm>

#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "resources/VexoStrings.h"

namespace {

constexpr std::size_t kSkipLimit = 4096;

bool isHeader(std::string_view line) {
  return std::find(std::begin(kSRecordHeaders), std::end(kSRecordHeaders), line) != std::end(kSRecordHeaders);
}

int fail(UINT id) {
  ShowProgramFileError(id);
  return 0;
}

}  // namespace

int WalkSRecordLines(CProgramText& text, const std::function<bool()>& pump, const std::function<bool()>& onS2) {
  bool header = false;
  for (;;) {
    if (!pump()) return 0;
    char c;
    if (!text.Get(&c)) {
      if (header) ShowProgramFileWarning(IDS_FILE_ENDS_IN_RECORD);
      return 1;
    }
    if (c == '\n') continue;
    if (c != 'S' && c != 's') {
      text.SkipLine(kSkipLimit);
      continue;
    }
    char type;
    if (!text.Get(&type)) return 1;
    switch (type) {
      case '0':
        if (header || !isHeader(text.RestOfLine(255))) return fail(IDS_INVALID_S0_RECORD);
        header = true;
        break;
      case '2':
        if (!header) return fail(IDS_INVALID_S2_RECORD);
        if (!onS2()) return 0;
        break;
      case '1':
      case '3':
        // 16- and 32-bit address records are not this system's: refused, never dropped.
        return fail(IDS_FILE_READ_ERROR);
      case '8':
        if (!header) return fail(IDS_INVALID_S8_RECORD);
        if (text.RestOfLine(255) == kSRecordEnd) return 1;
        break;
      default:
        text.SkipLine(kSkipLimit);
    }
  }
}
