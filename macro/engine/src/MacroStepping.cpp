// Stepping: the top of the INCLUDE call stack names the script and the next command. Every
// parsed command is handed out, GOTO, IF and INCLUDE included; the engine moves the
// position for them itself. An end-of-IF marker is skipped on entry, so it is handed out
// only when it is the first command after a finished INCLUDE level (IF ... THEN INCLUDE).
#include <cstring>

#include "macro/MacroJ5Base.h"

namespace {

CString formatNow(std::time_t now, const char* format) {
  std::tm local{};
  char text[11] = "";
  if (localtime_r(&now, &local)) std::strftime(text, sizeof text, format, &local);
  return CString(text);
}

}  // namespace

int CMacroJ5Base::GetMacroInfo(MacroInfo& info, MacroErrorEnum& error) {
  error = MacroErrorNone;
  MacroInfoEmpty(info);
  if (m_exec.IsEmpty() || m_scripts.IsEmpty()) {
    error = MacroErrorEnd;
    return 0;
  }
  int s = m_exec[m_depth].scriptIndex;
  int j = m_exec[m_depth].itemIndex;
  if (j < m_scripts[s].items->GetSize() && (*m_scripts[s].items)[j].code == MacroCodeEndIf) ++j;
  // One call unwinds every level that has ended.
  while (j >= m_scripts[s].items->GetSize()) {
    if (m_depth == 0) {
      error = MacroErrorEnd;
      return 0;
    }
    m_exec.RemoveAt(m_depth--);
    s = m_exec[m_depth].scriptIndex;
    j = m_exec[m_depth].itemIndex;
  }
  const MacroInfoItemArray& items = *m_scripts[s].items;
  const MacroInfoItem& item = items[j];
  if (item.code == MacroCodeEcho) {
    assembleEcho(item, info);
    return continueAt(j + 1);
  }
  if (!copyCommand(item, info)) {
    error = MacroErrorExpression;
    recordError(m_scripts[s].fileName, item.line, item.text, error);
    m_exec[m_depth].itemIndex = j;
    return 0;
  }
  switch (item.code) {
    case MacroCodeGoto: {
      int target = 0;
      m_scripts[s].labels->Lookup((*item.params)[0].text, target);
      return continueAt(target);
    }
    case MacroCodeIf:
      if (ResolveNames(info)) return continueAt(j + 1);
      while (j < items.GetSize() && items[j].code != MacroCodeEndIf) ++j;
      return continueAt(j + 1);
    case MacroCodeInclude:
      return enterInclude(item, j, error);
    default:
      return continueAt(j + 1);
  }
}

// Copies the command into `info`, evaluating the value kinds; false at the first value that
// does not evaluate, with the parameters before it copied.
bool CMacroJ5Base::copyCommand(const MacroInfoItem& item, MacroInfo& info) {
  info.line = item.line;
  info.text = item.text;
  info.code = item.code;
  for (int p = 0; item.params && p < item.params->GetSize(); ++p) {
    const MacroParamInfo& parsed = (*item.params)[p];
    MacroParam param{parsed.kind, parsed.text, 0};
    if (MacroIsValueKind(parsed.kind) && !EvaluateExpression(parsed.kind, parsed.text ? parsed.text : "", param.value))
      return false;
    info.params.Add(param);
  }
  return true;
}

// Stores the next command's index in the top level; always 1.
int CMacroJ5Base::continueAt(int itemIndex) {
  m_exec[m_depth].itemIndex = itemIndex;
  return 1;
}

// Pushes the included script; past the nesting bound ends stepping with error 4, recorded
// with the INCLUDE's file, line and text, and the position stays on the INCLUDE.
int CMacroJ5Base::enterInclude(const MacroInfoItem& item, int itemIndex, MacroErrorEnum& error) {
  int script = scriptIndexOf((*item.params)[0].text);
  if (m_exec.GetSize() >= kMaxIncludeLevels || script < 0) {
    const CString& fileName = m_scripts[m_exec[m_depth].scriptIndex].fileName;
    error = script < 0 ? MacroErrorCannotOpen : MacroErrorStackOverflow;
    recordError(fileName, item.line, item.text, error);
    m_exec[m_depth].itemIndex = itemIndex;
    return 0;
  }
  m_exec[m_depth].itemIndex = itemIndex + 1;
  ++m_depth;
  m_exec.Add(MacroExecInfo{script, 0});
  return 1;
}

// ECHO: one parameter whose text is the strings, dates and times in order, and whose kind
// is 520 unless ON or OFF gave 523 or 524.
void CMacroJ5Base::assembleEcho(const MacroInfoItem& item, MacroInfo& info) {
  info.line = item.line;
  info.code = item.code;
  int kind = MacroKindEchoString;
  CString text;
  for (int p = 0; item.params && p < item.params->GetSize(); ++p) {
    const MacroParamInfo& piece = (*item.params)[p];
    switch (piece.kind) {
      case MacroKindEchoString: text += CString(piece.text); break;
      case MacroKindEchoDate: text += formatNow(m_clock(), "%Y/%m/%d"); break;
      case MacroKindEchoTime: text += formatNow(m_clock(), "%H:%M:%S"); break;
      case MacroKindEchoOn:
      case MacroKindEchoOff: kind = piece.kind; break;
      default: break;
    }
  }
  info.echoText = std::make_unique<char[]>(static_cast<std::size_t>(text.GetLength()) + 1);
  std::memcpy(info.echoText.get(), text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
  info.params.Add(MacroParam{kind, info.echoText.get(), 0});
}
