// The keyword tables of the command language and the lexer contexts that select them.
#pragma once

#include <string_view>

struct MacroKeyword {
  const char* name;
  int token;
  int kind;  // the register kind of a register row, else 0
};

struct MacroOption {
  const char* name;
  int value;
};

// The context flags in the order the lexer tests them: the first that is set selects the
// table of a word. ContextKeywords holds the table of each.
enum MacroContextFlag : int {
  kContextRegistersD,
  kContextRegistersC,
  kContextInOut,
  kContextSaveFormat,
  kContextMmap,
  kContextPmap,
  kContextGmap,
  kContextUrst,
  kContextGo,
  kContextSrd,
  kContextSrc,
  kContextSbc,
  kContextXpDirection,
  kContextXp2Direction,
  kContextDtm,
  kContextTraceSearch,
  kContextTimer,
  kContextTimerOn,
  kContextIf,
  kContextVsm,
  kContextEeaccess,
  kContextEcho,
  kContextNsbp,
  kContextComlog,
  kMacroContextFlagCount
};

// The modes, tested before any table: how a word is read at all.
enum MacroContextMode : unsigned {
  kModeFileName = 1u << 24,
  kModeDateTime = 1u << 25,
  kModeSymbolName = 1u << 26,
  kModeRestOfLine = 1u << 27,
};

constexpr unsigned contextBit(MacroContextFlag flag) { return 1u << flag; }

extern const MacroKeyword CommandKeywords[];
extern const MacroKeyword* const ContextKeywords[kMacroContextFlagCount];
extern const MacroOption OptionKeywords[];

// The row whose name equals the word, compared without regard to case; null when none.
const MacroKeyword* findKeyword(const MacroKeyword* table, std::string_view word);
// The option's value, or 0 when no option has that name.
int findOption(std::string_view name);
