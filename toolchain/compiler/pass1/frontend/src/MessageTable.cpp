/*
 * Expands Messages.def once per kind of message into a constant array. The header builds its
 * enumerators from the same list, so a constant's value is the index of its own row. An entry
 * written 0014 becomes 10014 - 10000 and is stored as 14.
 */
#include "MessageTable.h"

namespace yelta {

// The numbers are written with their leading zeros; "1" in front keeps them decimal.
#define MESSAGE_NUMBER(n) static_cast<std::uint16_t>(1##n - 10000)

const MessageRow kCommandMessages[kCommandMessageRows] = {
#define COMMAND_LINE_MESSAGE(n, text) {MESSAGE_NUMBER(n), text},
#include "Messages.def"
#undef COMMAND_LINE_MESSAGE
};

const MessageRow kErrorMessages[kErrorMessageRows] = {
#define ERROR_MESSAGE(n, text) {MESSAGE_NUMBER(n), text},
#include "Messages.def"
#undef ERROR_MESSAGE
};

const MessageRow kFatalMessages[kFatalMessageRows] = {
#define FATAL_MESSAGE(n, text) {MESSAGE_NUMBER(n), text},
#include "Messages.def"
#undef FATAL_MESSAGE
};

const WarningRow kWarningMessages[kWarningMessageRows] = {
#define WARNING_MESSAGE(n, level, text) {MESSAGE_NUMBER(n), level, text},
#include "Messages.def"
#undef WARNING_MESSAGE
};

// The rows are searched in order, so they need not be sorted by number.
int warning_row_of_number(unsigned number) {
  for (int row = 0; row < kWarningMessageRows; ++row)
    if (kWarningMessages[row].number == number) return row;
  return -1;
}

}  // namespace yelta
