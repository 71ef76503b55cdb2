// The first pass formats its messages with the passes' shared formatter.
#pragma once

#include "compiler/MessageFormat.h"

namespace yelta {

using compiler::format_message;
using compiler::MessageArg;
using compiler::MessageArgs;

}  // namespace yelta
