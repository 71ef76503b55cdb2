// The main frame's routing of a file opened by name: the application hands the file over,
// and the frame decides by its extension what to do with it.
#pragma once

#include <string>

class CFileOpenRouter {
 public:
  virtual ~CFileOpenRouter() = default;
  virtual void OpenFileByName(const std::string& path) = 0;
};
