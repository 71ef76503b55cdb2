// The engine's life cycle: empty (constructed, or after MacroEnd) -> loaded (MacroInit and
// SetMacroInfo) -> stepping (GetMacroInfo) -> ended (error 99) -> empty (MacroEnd). The
// engine owns every script record, the containers each points to, every parameter array
// and every parameter text; Empty releases them all.
#include "macro/MacroJ5Base.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array kValueKinds{227, 317, 318, 320, 321, 322, 340, 350, 351, 352,
                                 360, 361, 362, 363, 370, 371, 400, 501, 503, 506};

void releaseItems(MacroInfoItemArray& items) {
  for (int i = 0; i < items.GetSize(); ++i) {
    MacroParamInfoArray* params = items[i].params;
    if (!params) continue;
    for (int p = 0; p < params->GetSize(); ++p) delete[] (*params)[p].text;
    delete params;
  }
}

}  // namespace

bool MacroIsValueKind(int kind) {
  return std::find(kValueKinds.begin(), kValueKinds.end(), kind) != kValueKinds.end();
}

CMacroJ5Base::CMacroJ5Base(MacroTypeEnum type)
    : m_type(type), m_clock([] { return std::time(nullptr); }) {
  Empty();
}

CMacroJ5Base::~CMacroJ5Base() { Empty(); }

int CMacroJ5Base::MacroInit(const char* /*fileName*/) {
  m_depth = 0;
  m_exec.Add(MacroExecInfo{0, 0});
  return 1;
}

void CMacroJ5Base::MacroEnd() { Empty(); }

void CMacroJ5Base::GetMacroError(MacroErrorInfo& error) { error = m_error; }

CString CMacroJ5Base::GetScriptFileName() const {
  if (m_exec.IsEmpty()) return CString();
  int script = m_exec[m_depth].scriptIndex;
  return script < m_scripts.GetSize() ? m_scripts[script].fileName : CString();
}

void CMacroJ5Base::Empty() {
  m_exec.RemoveAll();
  for (int s = 0; s < m_scripts.GetSize(); ++s) {
    ScriptInfo& script = m_scripts[s];
    releaseItems(*script.items);
    delete script.items;
    // The GOTO copies share the parameter arrays released above.
    delete script.gotoItems;
    delete script.labels;
  }
  m_scripts.RemoveAll();
  m_depth = 0;
}

void CMacroJ5Base::MacroInfoEmpty(MacroInfo& info) {
  info.params.RemoveAll();
  info.echoText.reset();
  info.line = 0;
  info.text.Empty();
  info.code = 0;
}

void CMacroJ5Base::recordError(const CString& fileName, int line, const CString& lineText, MacroErrorEnum error) {
  m_error = MacroErrorInfo{fileName, line, lineText, error};
}

int CMacroJ5Base::scriptIndexOf(const char* fileName) const {
  for (int s = 0; s < m_scripts.GetSize(); ++s)
    if (m_scripts[s].fileName == fileName) return s;
  return -1;
}
