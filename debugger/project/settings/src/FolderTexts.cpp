/*
 * Plain string work that never looks at the disk, so a folder need not exist.
 */
#include "settings/FolderTexts.h"

std::vector<std::string> SplitFolderList(const std::string& text) {
  std::vector<std::string> folders;
  std::string entry;
  // The added comma closes the last entry too: "a;;b" gives "a" and "b".
  for (char c : text + ",") {
    if (c != ',' && c != ';') {
      entry += c;
      continue;
    }
    if (!entry.empty()) folders.push_back(entry);
    entry.clear();
  }
  return folders;
}

std::string JoinFolderList(const CStringList& folders) {
  std::string text;
  for (POSITION pos = folders.GetHeadPosition(); pos;) {
    if (!text.empty()) text += ",";
    text += folders.GetNext(pos).str();
  }
  return text;
}

bool IsAbsoluteFolder(const std::string& folder) {
  return folder.starts_with("/") || folder.find(":\\") != std::string::npos || folder.find("\\\\") != std::string::npos;
}

std::string AbsoluteFolder(const std::string& folder, const std::string& base) {
  // An empty text stays empty instead of turning into the base folder.
  if (folder.empty() || IsAbsoluteFolder(folder)) return folder;
  // "src" below "/work" or "/work/" gives "/work/src".
  return base.ends_with("/") ? base + folder : base + "/" + folder;
}
