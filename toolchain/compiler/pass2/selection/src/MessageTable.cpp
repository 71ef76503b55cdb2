#include "MessageTable.h"

namespace yorva {

// The numbers stand with their leading zeros in the table; a leading "1" keeps them decimal.
#define NUMBER(n) static_cast<std::uint16_t>(1##n - 10000)

const Message kCommandMessages[kCommandMessageRows] = {
#define COMMAND_LINE_MESSAGE(n, text) {NUMBER(n), 0, text},
#include "Messages.def"
#undef COMMAND_LINE_MESSAGE
};
const Message kErrorMessages[kErrorMessageRows] = {
#define ERROR_MESSAGE(n, text) {NUMBER(n), 0, text},
#include "Messages.def"
#undef ERROR_MESSAGE
};
const Message kFatalMessages[kFatalMessageRows] = {
#define FATAL_MESSAGE(n, text) {NUMBER(n), 0, text},
#include "Messages.def"
#undef FATAL_MESSAGE
};
const Message kWarningMessages[kWarningMessageRows] = {
#define WARNING_MESSAGE(n, level, text) {NUMBER(n), level, text},
#include "Messages.def"
#undef WARNING_MESSAGE
};

}  // namespace yorva
