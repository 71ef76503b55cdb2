// The resources of Ostra as the window framework reads them: the frame tables, the
// dialog templates, the string table and the pictures, in one language. The language
// follows the user's locale ("ja" gives the Japanese set).
#pragma once

#include "platform/ui/Resources.h"
#include "resources/OstraStrings.h"

class COstraResourceSet : public CResourceSet {
 public:
  explicit COstraResourceSet(StringLanguage language) : m_language(language) {}
  StringLanguage Language() const { return m_language; }
  const MenuDef* FindMenu(UINT id) const override;
  const AcceleratorDef* FindAccelerators(UINT id) const override;
  const ToolBarDef* FindToolBar(UINT id) const override;
  const DialogDef* FindDialog(UINT id) const override;
  const char* FindString(UINT id) const override { return LoadOstraString(id, m_language); }
  const char* FindToolPictureName(UINT commandId) const override;
  const char* const* FindImageList(UINT bitmapId, int* count) const override;

 private:
  StringLanguage m_language;
};

// The image numbers of the project tree's strip (bitmap 159).
enum TreeImage : int {
  kImageProject = 0,
  kImageProjectSelected = 1,
  kImageFolder = 2,
  kImageCSource = 4,
  kImageCSourceSelected = 5,
  kImageInclude = 6,
  kImageIncludeSelected = 7,
  kImageOther = 8,
  kImageOtherSelected = 9,
  kImageFolderSelected = 10,
  kImageLibrary = 12,
  kImageLibrarySelected = 13,
  kImageAsmSource = 14,
  kImageAsmSourceSelected = 15,
  kImageObject = 16,
  kImageObjectSelected = 17,
};
constexpr UINT IDB_PROJECT_TREE = 159;
constexpr UINT IDB_NEW_KINDS = 331;
