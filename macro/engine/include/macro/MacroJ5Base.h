// The script engine of the macro language. It knows no command of the language: a derived
// class hands it a per-line parser, and the engine reads the script and every file it
// includes, keeps one label table per file, checks the GOTO targets, and then hands the
// parsed commands out one at a time, carrying out GOTO, IF, INCLUDE, the end-of-IF marker
// and the assembly of ECHO text itself. The records below cross into the debugger.
#pragma once

#include <ctime>
#include <functional>
#include <memory>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CMap.h"
#include "platform/afx/CString.h"

enum MacroTypeEnum : int { MacroTypeVexo = 0 };

enum MacroErrorEnum : int {
  MacroErrorNone = 0,
  MacroErrorCannotOpen = 1,
  MacroErrorExpression = 2,
  MacroErrorSyntax = 3,
  MacroErrorStackOverflow = 4,
  MacroErrorLabelTwice = 5,
  MacroErrorOption = 6,
  MacroErrorUnit = 7,
  MacroErrorNoLabel = 8,
  MacroErrorEnd = 99,
};

// The command codes the engine itself acts on.
enum MacroControlCode : int {
  MacroCodePause = 2000,
  MacroCodeEcho = 2001,
  MacroCodeGoto = 2002,
  MacroCodeIf = 2003,
  MacroCodeEndIf = 2004,
  MacroCodeInclude = 2005,
};

// The parameter kinds the engine reads.
enum MacroEngineKind : int {
  MacroKindEchoString = 520,
  MacroKindEchoDate = 521,
  MacroKindEchoTime = 522,
  MacroKindEchoOn = 523,
  MacroKindEchoOff = 524,
};

// True for the kinds whose text is evaluated through EvaluateExpression when the command
// is handed out.
bool MacroIsValueKind(int kind);

// One parameter as the parser stores it; `text` is a heap copy owned by the engine, null
// for a marker.
struct MacroParamInfo {
  int kind = 0;
  char* text = nullptr;
  ULONGLONG value = 0;
};
using MacroParamInfoArray = CArray<MacroParamInfo>;

// One parsed command. `params` is null when the command has none; the item owns it.
struct MacroInfoItem {
  int line = 0;
  CString text;
  int code = 0;
  MacroParamInfoArray* params = nullptr;
};
using MacroInfoItemArray = CArray<MacroInfoItem>;

// Label name to the index, in the file's items, of the first command after the label.
using MacroLabelMap = CMap<CString, LPCTSTR, int, int>;

struct ScriptInfo {
  CString fileName;
  MacroLabelMap* labels = nullptr;
  MacroInfoItemArray* items = nullptr;
  // Copies of the file's GOTO commands; they share the parameter arrays of `items`.
  MacroInfoItemArray* gotoItems = nullptr;
};

// One level of the INCLUDE call stack.
struct MacroExecInfo {
  int scriptIndex = 0;
  int itemIndex = 0;
};

// One parameter as a command body receives it: `text` points to the parameter's text
// (null for a marker), `value` holds the evaluated result of a value kind, 0 otherwise.
// A pointer does not fit into 32 bits here, so text and value are two fields.
struct MacroParam {
  int kind = 0;
  const char* text = nullptr;
  ULONGLONG value = 0;
};

// What GetMacroInfo hands out. Constructed once by the caller and passed to every call.
struct MacroInfo {
  int line = 0;
  CString text;
  int code = 0;
  CArray<MacroParam> params;
  // The assembled ECHO text that params[0].text points to; it lives until the next
  // GetMacroInfo on this record, or the record's end.
  std::unique_ptr<char[]> echoText;
};

struct MacroErrorInfo {
  CString fileName;
  int line = 0;
  CString lineText;
  MacroErrorEnum error = MacroErrorNone;
};

// The per-line parser: reads the shared line, appends items, returns 0 or, after storing
// an error in the shared variable, non-zero.
using MacroLineParser = std::function<int()>;
// The source of the current time for ECHO's $DATE and $TIME.
using MacroClock = std::function<std::time_t()>;

class CMacroJ5Base {
 public:
  // INCLUDE levels a script may nest; a self-including script would otherwise grow the
  // call stack until memory runs out.
  static constexpr int kMaxIncludeLevels = 64;

  explicit CMacroJ5Base(MacroTypeEnum type);
  ~CMacroJ5Base();
  CMacroJ5Base(const CMacroJ5Base&) = delete;
  CMacroJ5Base& operator=(const CMacroJ5Base&) = delete;

  // Starts the call stack at the script's first command; always 1. Call on an empty engine.
  virtual int MacroInit(const char* fileName);
  virtual void MacroEnd();
  // 1 with `info` filled; 0 with error 99 at the end, 2 when a value does not evaluate
  // (the position stays on that command), 4 when an INCLUDE would nest too deep. Errors 2
  // and 4 are recorded with the command's file, line and text as a load error is.
  virtual int GetMacroInfo(MacroInfo& info, MacroErrorEnum& error);
  // Non-zero when the condition of the IF in `info` (parameters evaluated) holds.
  virtual int ResolveNames(MacroInfo& info) = 0;
  // Non-zero with `value` set when the text of a value kind evaluates.
  virtual int EvaluateExpression(int kind, const char* text, ULONGLONG& value) = 0;
  virtual void GetMacroError(MacroErrorInfo& error);

  // Loads the script and its includes through `parser`, which shares the other
  // references with the engine; 1 loaded, 0 with the error record filled.
  int SetMacroInfo(const char* fileName, MacroLineParser parser, MacroInfoItemArray*& items, CString& line,
                   UINT& lineNumber, MacroLabelMap*& labels, MacroErrorEnum& error);
  // The file name of the script at the top of the call stack (empty before MacroInit).
  CString GetScriptFileName() const;
  void SetClock(MacroClock clock) { m_clock = std::move(clock); }

 protected:
  void Empty();
  void MacroInfoEmpty(MacroInfo& info);

  MacroTypeEnum m_type;
  CArray<ScriptInfo> m_scripts;
  CArray<MacroExecInfo> m_exec;
  int m_depth = 0;
  MacroErrorInfo m_error;

 private:
  int loadScript(int scriptIndex, const MacroLineParser& parser, CArray<CString>& names, CString& line,
                 UINT& lineNumber, MacroErrorEnum& error);
  int checkGotoTargets(const ScriptInfo& script);
  void recordError(const CString& fileName, int line, const CString& lineText, MacroErrorEnum error);
  int scriptIndexOf(const char* fileName) const;
  bool copyCommand(const MacroInfoItem& item, MacroInfo& info);
  int continueAt(int itemIndex);
  void assembleEcho(const MacroInfoItem& item, MacroInfo& info);
  int enterInclude(const MacroInfoItem& item, int itemIndex, MacroErrorEnum& error);

  MacroClock m_clock;
};
