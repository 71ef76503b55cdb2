// The parser of one script line and the operations its actions build commands with.
#pragma once

#include <initializer_list>

#include "MacroLex.h"
#include "macro/MacroParseState.h"

// Parses state.line into commands appended to state.items; 0 accepted, 1 failed with the
// error in state.error.
int MacroParse(MacroParseState& state);

// The current command's code, line and text (empty once an IF is stored).
void SetMacroCommand(MacroParseState& state, int code);
// Appends {kind, copy of the text} to the current command; a null or empty text is none.
void AddMacroParam(MacroParseState& state, int kind, const char* text, int length);
// "syntax error" sets error 3 and "yacc stack overflow" error 4 unless one is set already;
// then the current command's parameters are released.
void MacroParseError(MacroParseState& state, const char* message);

// The grammar's actions.
void beginCommand(MacroParseState& state, int code, unsigned context = 0);
void addTextParam(MacroParseState& state, int kind, const MacroToken& token);
void addMarker(MacroParseState& state, int kind);
void completeCommand(MacroParseState& state);
// Completes the command an IF guards, then appends the end-of-IF marker.
void completeGuarded(MacroParseState& state);
void enterContext(MacroParseState& state, unsigned add, unsigned remove = 0);

// An option the command allows, and the parameter kind it appends.
struct MacroOptionKind {
  int option;
  int kind;
};
// Appends the kind of an allowed option; false with error 6 for any other.
bool addOption(MacroParseState& state, int option, std::initializer_list<MacroOptionKind> allowed);
// Maps the label to the index of the next command; false with error 5 when the file has it.
bool defineLabel(MacroParseState& state, const MacroToken& token);
