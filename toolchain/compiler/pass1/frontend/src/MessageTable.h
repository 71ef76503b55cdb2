// The four message tables of the first pass (command line, errors, fatal errors,
// warnings). Every diagnostic is raised by its named constant, whose value is its row.
#pragma once

#include <cstdint>

namespace yelta {

// Each constant is the message's row; the tables give its number and text.
enum CommandMessage : std::uint16_t {
#define COMMAND_LINE_MESSAGE(n, text) F##n,
#include "Messages.def"
#undef COMMAND_LINE_MESSAGE
  kCommandMessageRows
};

enum ErrorMessage : std::uint16_t {
#define ERROR_MESSAGE(n, text) E##n,
#include "Messages.def"
#undef ERROR_MESSAGE
  kErrorMessageRows
};

enum FatalMessage : std::uint16_t {
#define FATAL_MESSAGE(n, text) F##n,
#include "Messages.def"
#undef FATAL_MESSAGE
  kFatalMessageRows
};

enum WarningMessage : std::uint16_t {
#define WARNING_MESSAGE(n, level, text) W##n,
#include "Messages.def"
#undef WARNING_MESSAGE
  kWarningMessageRows
};

struct MessageRow {
  std::uint16_t number;
  const char* text;
};

struct WarningRow {
  std::uint16_t number;
  std::uint8_t level;
  const char* text;
};

extern const MessageRow kCommandMessages[kCommandMessageRows];
extern const MessageRow kErrorMessages[kErrorMessageRows];
extern const MessageRow kFatalMessages[kFatalMessageRows];
extern const WarningRow kWarningMessages[kWarningMessageRows];

// The row of the warning with that number, or -1.
int warning_row_of_number(unsigned number);

}  // namespace yelta
