// The disassembly window's Change value: its text is assembler first.
#include "source/ChangeValue.h"
#include "source/DasmView.h"

void CDasmView::OnChangeValue() {
  if (m_bHighlight == 1) ChangeValueOfText(m_strHighlight, EXP_MODE_ASM);
}
