// The source window's Change value: its text is C first.
#include "source/ChangeValue.h"
#include "source/SourceView.h"

void CSourceView::OnChangeValue() {
  if (m_bHighlight == 1) ChangeValueOfText(m_strHighlight, EXP_MODE_C);
}
