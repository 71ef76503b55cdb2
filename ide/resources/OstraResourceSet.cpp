#include "resources/OstraResourceSet.h"

#include <map>

#include "resources/OstraDialogs.h"
#include "resources/OstraFrames.h"

// Menus and dialogs have English texts only; the Japanese set differs only in the order
// and keys of some menu entries.
const MenuDef* COstraResourceSet::FindMenu(UINT id) const {
  if (m_language == StringLanguage::Japanese)
    if (const MenuDef* japanese = FindOstraMenu(id + kJapaneseMenuOffset)) return japanese;
  return FindOstraMenu(id);
}
const AcceleratorDef* COstraResourceSet::FindAccelerators(UINT id) const { return FindOstraAccelerators(id); }
const ToolBarDef* COstraResourceSet::FindToolBar(UINT id) const { return FindOstraToolBar(id); }
const DialogDef* COstraResourceSet::FindDialog(UINT id) const { return FindOstraDialog(id); }

namespace {

// The pictures of the tool bar's buttons, by command, from the toolkit's icon theme.
const std::map<UINT, const char*>& toolPictures() {
  static const std::map<UINT, const char*> names = {
      {32773, "document-new-symbolic"},      {32775, "document-open-symbolic"},
      {57603, "document-save-symbolic"},     {32815, "document-save-as-symbolic"},
      {57643, "edit-undo-symbolic"},         {57635, "edit-cut-symbolic"},
      {57634, "edit-copy-symbolic"},         {57637, "edit-paste-symbolic"},
      {57632, "edit-delete-symbolic"},       {32778, "view-list-symbolic"},
      {32792, "utilities-terminal-symbolic"}, {32827, "system-run-symbolic"},
      {32825, "applications-engineering-symbolic"}, {32826, "view-refresh-symbolic"},
      {32828, "process-stop-symbolic"},      {32830, "media-playback-start-symbolic"},
      {57667, "help-browser-symbolic"},      {57664, "help-about-symbolic"},
  };
  return names;
}

// The project tree's strip, image by image, as the tree numbers its images (3 and 11 are unused).
const char* const kTreeImages[] = {
    "x-office-document-symbolic",   "x-office-document-symbolic",   // project
    "folder-symbolic",              "folder-symbolic",               // folder
    "text-x-generic-symbolic",      "text-x-generic-symbolic",       // C source
    "emblem-documents-symbolic",    "emblem-documents-symbolic",     // include file
    "document-properties-symbolic", "document-properties-symbolic",  // other file
    "folder-open-symbolic",         "folder-open-symbolic",          // open folder
    "package-x-generic-symbolic",   "package-x-generic-symbolic",    // searched library
    "emblem-system-symbolic",       "emblem-system-symbolic",        // assembly source
    "application-x-executable-symbolic", "application-x-executable-symbolic",  // object, linked library
};

// The New dialog's kinds: project, C source, C header, assembly source, text.
const char* const kNewKinds[] = {"x-office-document-symbolic", "text-x-generic-symbolic", "emblem-documents-symbolic",
                                 "emblem-system-symbolic", "document-properties-symbolic"};

}  // namespace

const char* COstraResourceSet::FindToolPictureName(UINT commandId) const {
  auto it = toolPictures().find(commandId);
  return it != toolPictures().end() ? it->second : nullptr;
}

const char* const* COstraResourceSet::FindImageList(UINT bitmapId, int* count) const {
  if (bitmapId == IDB_PROJECT_TREE) {
    *count = static_cast<int>(std::size(kTreeImages));
    return kTreeImages;
  }
  if (bitmapId == IDB_NEW_KINDS) {
    *count = static_cast<int>(std::size(kNewKinds));
    return kNewKinds;
  }
  *count = 0;
  return nullptr;
}
