// The resources of Vexo as the window framework reads them: the frame tables, the
// dialog templates and the string table in one language.
#pragma once

#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"

class CVexoResourceSet : public CResourceSet {
 public:
  explicit CVexoResourceSet(StringLanguage language) : m_language(language) {}
  const MenuDef* FindMenu(UINT id) const override;
  const AcceleratorDef* FindAccelerators(UINT id) const override;
  const ToolBarDef* FindToolBar(UINT id) const override;
  const DialogDef* FindDialog(UINT id) const override;
  const char* FindString(UINT id) const override { return LoadVexoString(id, m_language); }
  const char* const* FindIcon(UINT id) const override;

 private:
  StringLanguage m_language;
};
