// The whole project file in memory: the records that the application writes for its
// present state, and the reading of a file's bytes into the application. The procedures
// CNqBaseApp::ReadProjectFile and WriteProjectFile wrap these with the file itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/ProjectFormat.h"

class CNqBaseApp;

namespace project {

// The file's bytes; on failure nothing and *failure names what did not fit.
std::optional<std::vector<BYTE>> BuildProjectFile(const CNqBaseApp& app, std::string* failure);

// Reads the bytes (the file's path for messages, relative program paths and another
// debugger's start) into the application: 1 read; 0 refused (after its message; nothing
// changed when the file is damaged or its header refused, the records before the program
// applied when the program's load refused it); 2 the program's flash question cancelled;
// -1 another debugger's file.
int ApplyProjectFile(CNqBaseApp& app, const std::vector<BYTE>& bytes, const std::string& path,
                     bool allowOtherDebugger);

}  // namespace project
