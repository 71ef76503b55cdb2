/*
 * Holds the text checks shared by the option pages: blanks are trimmed, decimal numbers are read
 * strictly, and a failed range check becomes a FieldRefusal that carries the message id, both
 * limits and the control to focus. An empty LeaveCheck means that the text passed.
 */
#include "options/FieldChecks.h"

#include "platform/Path.h"

namespace ostra::options {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

CString TrimBlanks(const CString& text) {
  const std::string& s = text.str();
  std::size_t begin = 0, end = s.size();
  while (begin < end && isBlank(s[begin])) ++begin;
  while (end > begin && isBlank(s[end - 1])) --end;
  return CString(s.substr(begin, end - begin));
}

void TrimInPlace(CString& text) { text = TrimBlanks(text); }

// Takes digits only, so a sign, a blank or an empty text gives nullopt, while "007" reads as 7.
// Nine digits reach 999999999, which fits a 32-bit long.
std::optional<long> DecimalValue(std::string_view text) {
  // Six digits are more than any field holds; longer texts cannot overflow the value.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

LeaveCheck CheckIntegerRange(const CString& text, long low, long high, int focusId) {
  const std::optional<long> value = DecimalValue(text.str());
  if (value && *value >= low && *value <= high) return std::nullopt;
  return FieldRefusal{IDS_INTEGER_BETWEEN, std::to_string(low), std::to_string(high), focusId};
}

LeaveCheck CheckEvenRange(const CString& text, long low, long high, int focusId) {
  const std::optional<long> value = DecimalValue(text.str());
  if (value && *value >= low && *value <= high && *value % 2 == 0) return std::nullopt;
  return FieldRefusal{IDS_EVEN_NUMBER_RANGE, std::to_string(low), std::to_string(high), focusId};
}

// Pairs a '(' with the next ')' and goes on after it; depth is not counted. "a(b)" passes and
// "(a)(" fails.
bool BracketsClosed(std::string_view text) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find('(', at);
    if (open == std::string_view::npos) return true;
    const std::size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) return false;
    at = close + 1;
  }
}

std::string FolderBrowseStart(std::string_view start) {
  std::string folder = platform::nativePath(start);
  // Remembered before the slashes go, since a path of only slashes ends up empty and has to come
  // back as "/", not as no path.
  const bool named = !folder.empty();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return named ? "/" : "";
  const std::size_t dot = platform::extensionDot(folder);
  if (dot != std::string::npos && dot > platform::folderOf(folder).size()) folder.erase(dot);
  return folder;
}

}  // namespace ostra::options
