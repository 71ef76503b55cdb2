// The WATCH command's table of one C expression at the program counter: the expression's
// own row and, by what it is, the rows of a pointer chain, of structure members or of
// array elements. Nothing is kept; the text goes to the sink piece by piece, so that a
// target error reported during an evaluation lands where the row stood.
#pragma once

#include <functional>
#include <string>

#include "watch/WatchSources.h"

using MacroTextSink = std::function<void(const std::string&)>;

// cannotEvaluate: the text written where an evaluation fails. False when the expression
// itself does not evaluate (a member or element that does not is only a row's text).
bool WriteWatchTable(CWatchSources& sources, const std::string& expression, const std::string& cannotEvaluate,
                     const MacroTextSink& out);
