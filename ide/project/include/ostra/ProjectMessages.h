// The messages of the project core, by their string numbers, and the host through which
// the core tells and asks the user. The window program answers with message boxes; the
// tests and the test driver with scripted answers.
#pragma once

#include <string>
#include <vector>

namespace ostra {

enum ProjectMessageId : int {
  IDS_SAVE_PROJECT_FAILED = 1002,      // "Failed to save project file"
  IDS_ADD_FILE_FAILED = 1011,          // "%1\n\nFailed to add file project"
  IDS_FILE_ALREADY_IN_PROJECT = 1017,  // "%1\n\nFile already in project"
  IDS_READ_PROJECT_FAILED = 1026,
  IDS_CCQEZ_SET_NOT_FOUND = 1027,
  IDS_TARGET_SET_NOT_FOUND = 1028,
  IDS_TOO_MANY_FILES = 1044,
  IDS_FILE_OPEN_FAILED = 7012,
  IDS_DIFFERENT_VERSION = 7037,
  IDS_UNSUPPORTED_FAMILY = 8510,
  IDS_INVALID_PROJECT_FILE = 8511,
  // Numbers of our own, outside the program's string table.
  IDS_SAME_OBJECT_NAME = 9001,  // two sources that would build one object file
};

enum class MessageIcon { Exclamation, Stop, Question };

// "%1" and "%2" of a message text replaced, in one pass, so that an argument holding
// "%2" stays as it is.
std::string FillMessageArguments(const std::string& text, const std::string& arg1, const std::string& arg2);

// The text of a message with "%1" and "%2" replaced.
std::string MessageText(int id, const std::string& arg1 = {}, const std::string& arg2 = {});

class ProjectHost {
 public:
  virtual ~ProjectHost() = default;
  virtual void ShowMessage(int id, const std::string& text, MessageIcon icon) = 0;
  // OK and Cancel; true for OK.
  virtual bool AskOkCancel(int id, const std::string& text) = 0;
  // Starts a program of the family with its argument vector, without waiting for it.
  virtual bool StartProgram(const std::vector<std::string>& args) = 0;
};

// Starts a program detached from the caller: no shell, the arguments as given, in the
// working folder when one is given, with no signal blocked.
bool StartDetachedProgram(const std::vector<std::string>& args, const std::string& folder = {});

}  // namespace ostra
