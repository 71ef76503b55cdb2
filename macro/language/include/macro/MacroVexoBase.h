// The debugger's command language on the script engine: MacroInit reads the script and its
// includes through the language's line parser. The two operations that need the target
// (the IF test and the evaluation of a value) stay pure; the debugger supplies them.
#pragma once

#include "macro/MacroJ5Base.h"
#include "macro/MacroParseState.h"

class CMacroVexoBase : public CMacroJ5Base {
 public:
  CMacroVexoBase();
  ~CMacroVexoBase();

  // 1 when the script and every file it includes parsed; 0 with the error record kept.
  int MacroInit(const char* fileName) override;

 protected:
  // Parses the line in the parse state into the current file's items (0 accepted, 1 failed).
  int MacroParse();

  // The parser's state for the one script this object loads.
  MacroParseState m_parse;
};
