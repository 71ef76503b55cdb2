// Loading: the script and, after it, every file that it or an included file names, each
// parsed once however often it is included. Each line goes through the parser call-back,
// which shares the current file's item array and label table with the engine.
#include <string>
#include <string_view>

#include "macro/MacroJ5Base.h"
#include "platform/InputFile.h"

namespace {

// Calls visit(line) for every line of a text file; "\r\n" and "\n" end lines alike, and a
// last line without a line end is a line.
template <class Visit>
bool forEachLine(std::string_view bytes, Visit visit) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string_view line = bytes.substr(start, (end == std::string_view::npos ? bytes.size() : end) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line)) return false;
    start = next;
  }
  return true;
}

bool listed(const CArray<CString>& names, const char* name) {
  for (int i = 0; i < names.GetSize(); ++i)
    if (names[i] == name) return true;
  return false;
}

}  // namespace

int CMacroJ5Base::SetMacroInfo(const char* fileName, MacroLineParser parser, MacroInfoItemArray*& items,
                               CString& line, UINT& lineNumber, MacroLabelMap*& labels, MacroErrorEnum& error) {
  recordError(CString(), 0, CString(), MacroErrorNone);
  // The list grows while it is walked: each file adds the includes it names.
  CArray<CString> names;
  names.Add(CString(fileName));
  for (int n = 0; n < names.GetSize(); ++n) {
    ScriptInfo script{names[n], new MacroLabelMap(10), new MacroInfoItemArray, new MacroInfoItemArray};
    m_scripts.Add(script);
    items = script.items;
    labels = script.labels;
    if (!loadScript(m_scripts.GetUpperBound(), parser, names, line, lineNumber, error)) return 0;
    if (!checkGotoTargets(script)) return 0;
  }
  return 1;
}

// Parses one file into its script record; 0 with the error recorded.
int CMacroJ5Base::loadScript(int scriptIndex, const MacroLineParser& parser, CArray<CString>& names, CString& line,
                             UINT& lineNumber, MacroErrorEnum& error) {
  const ScriptInfo& script = m_scripts[scriptIndex];
  std::string bytes;
  if (platform::readInputFile(script.fileName.str(), bytes) != platform::ReadStatus::Ok) {
    recordError(script.fileName, 0, CString(), MacroErrorCannotOpen);
    return 0;
  }
  lineNumber = 1;
  int cursor = 0;
  return forEachLine(bytes, [&](std::string_view text) {
    line = CString(text);
    if (parser() != 0) {
      recordError(script.fileName, static_cast<int>(lineNumber), line, error);
      return false;
    }
    for (; cursor < script.items->GetSize(); ++cursor) {
      const MacroInfoItem& item = (*script.items)[cursor];
      if (item.code == MacroCodeInclude && !listed(names, (*item.params)[0].text))
        names.Add(CString((*item.params)[0].text));
      else if (item.code == MacroCodeGoto)
        script.gotoItems->Add(item);
    }
    ++lineNumber;
    return true;
  });
}

// Every GOTO of a file names a label of that file; 0 with error 8 at the first that does not.
int CMacroJ5Base::checkGotoTargets(const ScriptInfo& script) {
  for (int g = 0; g < script.gotoItems->GetSize(); ++g) {
    const MacroInfoItem& jump = (*script.gotoItems)[g];
    int index = 0;
    if (!script.labels->Lookup((*jump.params)[0].text, index)) {
      recordError(script.fileName, jump.line, jump.text, MacroErrorNoLabel);
      return 0;
    }
  }
  return 1;
}
