// A watch tab's rows to and from a watch item file: the load reads the file's items into
// new last rows, each evaluated afresh and built, within the tab's limit of 254 rows;
// the save writes the top-level rows' items. Messages go through the application.
#pragma once

#include <string>

#include "watch/WatchRowBuilder.h"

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
