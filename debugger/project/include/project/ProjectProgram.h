// Record 2 read back: the program of a project loaded as the Load command loads it, with
// the load options the project set. The main frame lends its load through
// CProjectProgramLoader; without a frame no program is loaded.
#pragma once

#include <string>

#include "platform/afx/CString.h"

class CNqBaseApp;

namespace project {

struct ProjectTarget;

class CProjectProgramLoader {
 public:
  virtual ~CProjectProgramLoader() = default;
  // FALSE when the file could not be opened (after the loader's message).
  virtual BOOL LoadProjectProgram(const CString& path, DWORD options) = 0;
};

// 1 the read goes on; 0 or 2 the read ends with that result. `projectFolder` resolves a
// relative program path.
int ApplyProgram(CNqBaseApp& app, const ProjectTarget& t, const std::string& projectFolder);

}  // namespace project
