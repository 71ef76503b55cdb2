// The line driver and the operations the grammar's actions build commands with. A command
// is built in the state's current command and, once complete, copied into the file's items,
// which then own its parameters. A failed line releases the parameters of the command under
// construction; commands completed earlier on the same line stay (the load fails anyway).
#include "MacroParse.h"

#include <cstring>

#include "MacroGrammar.h"

namespace {

void releaseParams(MacroInfoItem& command) {
  if (!command.params) return;
  for (int p = 0; p < command.params->GetSize(); ++p) delete[] (*command.params)[p].text;
  delete command.params;
  command.params = nullptr;
}

}  // namespace

int MacroParse(MacroParseState& state) {
  state.error = MacroErrorNone;
  state.position = 0;
  state.noLineText = false;
  state.command.code = 0;
  state.command.params = nullptr;
  state.context = 0;
  if (macroparse(state) == 0) return 0;
  // A failure that came with no message of its own still fails the load.
  if (state.error == MacroErrorNone) state.error = MacroErrorSyntax;
  releaseParams(state.command);
  return 1;
}

void SetMacroCommand(MacroParseState& state, int code) {
  state.command.code = code;
  state.command.line = static_cast<int>(state.lineNumber);
  state.command.text = state.noLineText ? CString() : state.line;
}

void AddMacroParam(MacroParseState& state, int kind, const char* text, int length) {
  char* copy = nullptr;
  if (text && length > 0) {
    copy = new char[static_cast<std::size_t>(length) + 1];
    std::memcpy(copy, text, static_cast<std::size_t>(length));
    copy[length] = '\0';
  }
  if (!state.command.params) state.command.params = new MacroParamInfoArray;
  state.command.params->Add(MacroParamInfo{kind, copy, 0});
}

void MacroParseError(MacroParseState& state, const char* message) {
  if (message && state.error == MacroErrorNone) {
    if (std::strcmp(message, "syntax error") == 0) state.error = MacroErrorSyntax;
    if (std::strcmp(message, "yacc stack overflow") == 0) state.error = MacroErrorStackOverflow;
  }
  releaseParams(state.command);
}

void beginCommand(MacroParseState& state, int code, unsigned context) {
  SetMacroCommand(state, code);
  state.context |= context;
}

void addTextParam(MacroParseState& state, int kind, const MacroToken& token) {
  AddMacroParam(state, kind, state.line.GetString() + token.position, token.length);
}

void addMarker(MacroParseState& state, int kind) { AddMacroParam(state, kind, nullptr, 0); }

void completeCommand(MacroParseState& state) {
  state.items->Add(state.command);
  state.command.params = nullptr;
}

void completeGuarded(MacroParseState& state) {
  completeCommand(state);
  SetMacroCommand(state, MacroCodeEndIf);
  completeCommand(state);
}

void enterContext(MacroParseState& state, unsigned add, unsigned remove) {
  state.context = (state.context & ~remove) | add;
}

bool addOption(MacroParseState& state, int option, std::initializer_list<MacroOptionKind> allowed) {
  for (const MacroOptionKind& entry : allowed) {
    if (entry.option == option) {
      addMarker(state, entry.kind);
      return true;
    }
  }
  state.error = MacroErrorOption;
  MacroParseError(state, nullptr);
  return false;
}

bool defineLabel(MacroParseState& state, const MacroToken& token) {
  CString label(state.line.GetString() + token.position, token.length);
  int index = 0;
  if (state.labels->Lookup(label, index)) {
    state.error = MacroErrorLabelTwice;
    MacroParseError(state, nullptr);
    return false;
  }
  state.labels->SetAt(label, state.items->GetSize());
  return true;
}
