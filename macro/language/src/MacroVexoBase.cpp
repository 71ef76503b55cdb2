// The language object: its parse state is the parser's, and the engine is handed
// references into it for the whole load.
#include "macro/MacroVexoBase.h"

#include "MacroParse.h"

CMacroVexoBase::CMacroVexoBase() : CMacroJ5Base(MacroTypeVexo) {}

CMacroVexoBase::~CMacroVexoBase() = default;

int CMacroVexoBase::MacroInit(const char* fileName) {
  CMacroJ5Base::MacroInit(fileName);
  return SetMacroInfo(fileName, [this] { return MacroParse(); }, m_parse.items, m_parse.line, m_parse.lineNumber,
                      m_parse.labels, m_parse.error);
}

int CMacroVexoBase::MacroParse() { return ::MacroParse(m_parse); }
