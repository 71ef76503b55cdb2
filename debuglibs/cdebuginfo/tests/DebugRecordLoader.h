// A small loader for the tests: walks the records of an absolute file and feeds its
// assembler-level and C-level debug records to the store, as the debugger's loader will.
// Positions handed to the store are file offsets: of the entry for names, of the numbers
// after the subtype for tags, of the length field for label records.
#pragma once

#include <string>

#include "quarn/QuarnJ5.h"

// Loads the file into the store (startDbgInfo .. endDbgInfo); false with a reason when the
// framing is broken.
bool loadDebugRecords(const std::string& path, QuarnJ5& store, std::string& error);
