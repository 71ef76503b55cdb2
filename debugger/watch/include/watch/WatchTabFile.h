// A watch tab's rows to and from a watch item file: the load reads the file's items into
// new last rows, each evaluated afresh and built, within the tab's limit of 254 rows;
// the save writes the top-level rows' items. Messages go through the application.
#pragma once

#include <string>
#include <vector>

#include "watch/WatchRowBuilder.h"

struct WatchItemFileContent;

// A watch item file's items, read whole: 1, or -1 when it was refused (the message
// shown: it cannot be opened, it is no watch item file, of a newer version, or of
// another chip and the user declined).
int OpenWatchItemFile(const std::string& path, const CString& chip, WatchItemFileContent& content);
// The items written as a watch item file, replacing the file only when complete; FALSE
// with the message when it cannot be written.
BOOL WriteWatchItems(const std::string& path, const std::vector<const CWatchItemNode*>& items, const CString& chip,
                     UINT failureMessage);

// 1 when the file was read (also when the row limit stopped it), -1 when it was refused
// (the message shown). chip is the current target chip's name; in a debug mode other
// than 0 only items outside code memory go in.
int ReadWatchItemFile(const std::string& path, CWatchRowBuilder& builder, CWatchRowTree& tree, CWatchSources& sources,
                      const CString& chip, int debugMode);
// TRUE when the tab's items were written; an empty tab writes nothing (FALSE, no message).
// The file is replaced only when it is complete.
BOOL WriteWatchItemFile(const std::string& path, const CWatchRowTree& tree, const CString& chip);
// The location code of a result as the load decides by it: 0 for what lives in code
// memory (program symbols of CODE, TABLE and TBIT; device symbols outside DATA and BIT),
// 3 for registers and register bits, 1 for other register items, else the storage class.
int WatchLocationCode(const watchResult& result);
