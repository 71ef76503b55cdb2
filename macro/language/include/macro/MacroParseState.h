// What the lexer and the parser of one script line share, kept in the language object: the
// engine is handed references to the first five fields for the whole load.
#pragma once

#include "macro/MacroJ5Base.h"

struct MacroParseState {
  MacroInfoItemArray* items = nullptr;
  CString line;
  UINT lineNumber = 0;
  MacroLabelMap* labels = nullptr;
  MacroErrorEnum error = MacroErrorNone;
  // The command under construction; completing it moves its parameters into the items.
  MacroInfoItem command;
  // Set once an IF is stored: the guarded command and the end-of-IF marker carry no text.
  bool noLineText = false;
  // Index of the next character of the line for the lexer.
  int position = 0;
  // The lexer's context flags and modes (MacroContext bits), cleared at every line start.
  unsigned context = 0;
};
