// A language object whose two target operations answer from tables the test gives, and the
// dump of what it loaded and handed out: the items per file, the stepping sequence and the
// error record, one line each.
#pragma once

#include <map>
#include <set>
#include <string>

#include "macro/MacroVexoBase.h"

class CTableMacro : public CMacroVexoBase {
 public:
  // Reads the answer table: "value TEXT NUMBER", "fail TEXT", "true IF-LINE". A text that
  // is not listed evaluates as a C number when it is one, else fails; an IF line that is
  // not listed is false.
  bool ReadAnswers(const std::string& fileName);
  void AddValue(const std::string& text, ULONGLONG value) { m_values[text] = value; }

  int ResolveNames(MacroInfo& info) override;
  int EvaluateExpression(int kind, const char* text, ULONGLONG& value) override;

  // "file NAME" and then one "item LINE CODE [TEXT] PARAMS" line per parsed command.
  std::string DumpItems() const;
  // Parses each line of the file as a line of one script, without the engine: the items of
  // each line, or after them "error CODE LINE [TEXT]" for a line that fails.
  std::string DumpLines(const std::string& fileName);
  // Parses one more line of the script that DumpLines builds (named `fileName` by the
  // first call) and returns its dump.
  std::string ParseLine(const std::string& fileName, const std::string& line);

 private:
  std::map<std::string, ULONGLONG> m_values;
  std::set<std::string> m_failing;
  std::set<std::string> m_trueConditions;
};

// Steps until GetMacroInfo returns 0 or `maxSteps` commands were handed out; a
// "step CODE [TEXT] PARAMS" line each, then "end ERROR".
std::string DumpSteps(CMacroJ5Base& macro, int maxSteps);
// "error CODE FILE LINE [TEXT]".
std::string DumpError(CMacroJ5Base& macro);
// Loads the script into `macro` and dumps the items, and then the steps or the failure,
// and the error record.
std::string DumpRun(CTableMacro& macro, const char* fileName, int maxSteps);
