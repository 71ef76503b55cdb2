// The four message tables of the second pass (command line, errors, fatal errors,
// warnings). Every diagnostic is raised by its named constant, whose value is its row in
// its table; the tables give the number and the exact text.
#pragma once

#include <cstdint>

namespace yorva {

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

struct Message {
  std::uint16_t number;
  std::uint16_t level;  // warnings: shown at this /W level and above
  const char* text;
};

extern const Message kCommandMessages[kCommandMessageRows];
extern const Message kErrorMessages[kErrorMessageRows];
extern const Message kFatalMessages[kFatalMessageRows];
extern const Message kWarningMessages[kWarningMessageRows];

}  // namespace yorva
