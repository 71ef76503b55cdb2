/*
 * Drives a script through the language object with answers looked up in tables, and turns what
 * comes out into text. DumpRun covers a whole run: load, items, steps or failure, error record,
 * then the release. DumpLines goes around the load: ParseLine points the parse state at a single
 * script entry and feeds it line by line. Both routes print commands through formatItem, while
 * handed-out steps go through formatInfo.
 */
#include "TableMacro.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A marker as its kind, a text as KIND"text", a value as KIND=VALUE.
std::string formatParam(int kind, const char* text, bool evaluated, ULONGLONG value) {
  std::string out = std::to_string(kind);
  if (evaluated) return out + "=" + std::to_string(value);
  if (text) out += "\"" + std::string(text) + "\"";
  return out;
}

std::string formatItem(const MacroInfoItem& item) {
  std::string out = "item " + std::to_string(item.line) + " " + std::to_string(item.code) + " [" + item.text.str() + "]";
  // A command without parameters has a null array, since AddMacroParam creates it with the first
  // one.
  for (int p = 0; item.params && p < item.params->GetSize(); ++p)
    out += " " + formatParam((*item.params)[p].kind, (*item.params)[p].text, false, 0);
  return out + "\n";
}

std::string formatInfo(const std::string& what, const MacroInfo& info) {
  std::string out = what + " " + std::to_string(info.code) + " [" + info.text.str() + "]";
  for (int p = 0; p < info.params.GetSize(); ++p) {
    const MacroParam& param = info.params[p];
    out += " " + formatParam(param.kind, param.text, MacroIsValueKind(param.kind), param.value);
  }
  return out + "\n";
}

// Base 0 takes C prefixes, so "0x10" gives 16 and "010" gives 8. Empty text is refused first
// because it would otherwise pass as 0, and "12H" fails on the leftover "H".
bool parseNumber(const char* text, ULONGLONG& value) {
  if (!*text) return false;
  char* end = nullptr;
  value = std::strtoull(text, &end, 0);
  return *end == '\0';
}

}  // namespace

bool CTableMacro::ReadAnswers(const std::string& fileName) {
  std::ifstream in(fileName);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb, text;
    words >> verb;
    if (verb == "value") {
      ULONGLONG value = 0;
      words >> text >> value;
      m_values[text] = value;
    } else if (verb == "fail") {
      words >> text;
      m_failing.insert(text);
    } else if (verb == "true") {
      // An IF line contains blanks, so the rest of the line is taken whole, without the blanks
      // after the verb.
      std::getline(words >> std::ws, text);
      m_trueConditions.insert(text);
    }
  }
  return true;
}

int CTableMacro::ResolveNames(MacroInfo& info) { return m_trueConditions.count(info.text.str()) ? 1 : 0; }

int CTableMacro::EvaluateExpression(int /*kind*/, const char* text, ULONGLONG& value) {
  // A text listed as failing fails even when it also has a value, and `value` is left untouched.
  if (m_failing.count(text)) return 0;
  if (auto found = m_values.find(text); found != m_values.end()) {
    value = found->second;
    return 1;
  }
  return parseNumber(text, value) ? 1 : 0;
}

std::string CTableMacro::DumpItems() const {
  std::string out;
  for (int s = 0; s < m_scripts.GetSize(); ++s) {
    const ScriptInfo& script = m_scripts[s];
    out += "file " + script.fileName.str() + "\n";
    for (int i = 0; i < script.items->GetSize(); ++i) out += formatItem((*script.items)[i]);
  }
  return out;
}

std::string CTableMacro::DumpLines(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string out, line;
  while (std::getline(in, line)) out += ParseLine(fileName, line);
  MacroEnd();
  return out;
}

std::string CTableMacro::ParseLine(const std::string& fileName, const std::string& line) {
  // Items, labels and the line number carry over between calls, so a label repeated on a later
  // line fails with error 5.
  if (m_scripts.IsEmpty()) {
    m_scripts.Add(ScriptInfo{CString(fileName), new MacroLabelMap(10), new MacroInfoItemArray, new MacroInfoItemArray});
    m_parse.items = m_scripts[0].items;
    m_parse.labels = m_scripts[0].labels;
    m_parse.lineNumber = 0;
  }
  const MacroInfoItemArray& items = *m_scripts[0].items;
  // Marks where this line's items begin: with 4 before and 7 after an IF line, items 4 to 6 are
  // printed. Commands completed before a failure are printed too.
  int first = items.GetSize();
  ++m_parse.lineNumber;
  m_parse.line = CString(line);
  int failed = MacroParse();
  std::string out;
  for (int i = first; i < items.GetSize(); ++i) out += formatItem(items[i]);
  if (failed)
    out += "error " + std::to_string(m_parse.error) + " " + std::to_string(m_parse.lineNumber) + " [" + line + "]\n";
  return out;
}

std::string DumpSteps(CMacroJ5Base& macro, int maxSteps) {
  std::string out;
  MacroInfo info;
  MacroErrorEnum error = MacroErrorNone;
  // The step limit ends a script that loops through GOTO.
  for (int step = 0; step < maxSteps && macro.GetMacroInfo(info, error); ++step) out += formatInfo("step", info);
  out += "end " + std::to_string(error) + "\n";
  if (error == MacroErrorExpression) {
    // What the failed call filled, and a second call to show the position stayed.
    out += formatInfo("failed", info);
    // The call refills `info` and `error` before they are printed.
    if (macro.GetMacroInfo(info, error) == 0) out += formatInfo("again " + std::to_string(error), info);
  }
  return out;
}

std::string DumpError(CMacroJ5Base& macro) {
  MacroErrorInfo record;
  macro.GetMacroError(record);
  return "error " + std::to_string(record.error) + " " + record.fileName.str() + " " + std::to_string(record.line) +
         " [" + record.lineText.str() + "]\n";
}

std::string DumpRun(CTableMacro& macro, const char* fileName, int maxSteps) {
  int loaded = macro.MacroInit(fileName);
  std::string out = macro.DumpItems();
  // The macroscript tool searches the dump for "load failed" to set its exit status.
  out += loaded ? DumpSteps(macro, maxSteps) : "load failed\n";
  out += DumpError(macro);
  macro.MacroEnd();
  return out;
}
