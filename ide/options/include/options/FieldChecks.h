// The checks and clean-ups of typed option texts that several pages and dialogs share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options/PageModel.h"
#include "platform/afx/CString.h"

namespace ostra::options {

// Message numbers of the option pages and the environment dialogs.
enum OptionMessage : unsigned {
  IDS_MACRO_REPLACE = 1005,        // "Specified macro already defined. OK to replace?"
  IDS_INVALID_VALUE = 1024,        // "Invalid value: %1"
  IDS_VALUE_ABOVE_ZERO = 1025,     // "Specify value greater than 0"
  IDS_MACRO_REGISTERED = 1032,     // "Rregisterd macro already."
  IDS_INVALID_PATH = 1034,         // "%1\n\nInvalid path"
  IDS_INVALID_BRACKET = 1039,      // "Invalid bracket."
  IDS_FILE_EXISTS = 1041,          // "%1 is existing.\nOverwrite?"
  IDS_SET_REGISTERED = 1042,       // "Already registered configuration."
  IDS_EVEN_NUMBER_RANGE = 7038,         // "Please enter an even number between %1 and %2."
  IDS_INTEGER_BETWEEN = 61714,     // "Please enter an integer between %1 and %2."
  IDS_POSITIVE_INTEGER = 61719,    // "Please enter a positive integer."
};

// The text without blanks (spaces and tabs) at either end.
CString TrimBlanks(const CString& text);
void TrimInPlace(CString& text);

// The decimal number that the whole text is (digits only, no sign); nothing otherwise.
std::optional<long> DecimalValue(std::string_view text);

// Nothing when the text is a decimal integer from low to high (and even when asked);
// otherwise the refusal with the range's message for the field.
LeaveCheck CheckIntegerRange(const CString& text, long low, long high, int focusId);
LeaveCheck CheckEvenRange(const CString& text, long low, long high, int focusId);

// Whether every "(" of the text has a ")" somewhere after it.
bool BracketsClosed(std::string_view text);

// The folder a folder browser opens at for a start text: trailing separators dropped,
// an extension of the last part dropped; empty stays empty.
std::string FolderBrowseStart(std::string_view start);

}  // namespace ostra::options
