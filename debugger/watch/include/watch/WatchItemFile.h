// The watch item file (".wi"): the settings and expressions of one watch tab's items,
// never their values. A 68-byte header ending in the check text, a 16-bit version, the
// target chip's name, an item count and the item records; files of version 0x0100 and
// lower carry an old result block after each record, which is read and dropped. The
// count is one byte: 255 stands for 255 items or more, whose records run to the end of
// the file, so that a list longer than a byte can count is written and read whole.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/CString.h"
#include "watch/WatchItemNode.h"

constexpr WORD kWatchItemFileVersion = 0x0101;

enum class WatchFileStatus { Read, NotWatchFile, WrongVersion };

struct WatchItemFileContent {
  WORD version = 0;
  CString chip;
  // Each item's six settings and expression; results at their reset values, not valid.
  std::vector<CWatchItemNode> items;
  // The file ended inside an item (or before its count was met): the items completed
  // before that point are kept.
  bool cut = false;
};

// Reads the bytes of a file. Every count and length is bounded by the bytes left, so a
// damaged file ends the reading instead of asking for more than it holds.
WatchFileStatus ParseWatchItemFile(const std::string& bytes, WatchItemFileContent& content);
// The bytes of a file of the current version holding the items.
std::string FormatWatchItemFile(const CString& chip, const std::vector<const CWatchItemNode*>& items);
// The name the load and save commands use: ".wi" appended to a name without extension,
// "wi" to one that ends in a dot.
std::string WatchItemFileName(const std::string& path);
