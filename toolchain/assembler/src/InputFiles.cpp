#include "InputFiles.h"

#include "Asm.h"
#include "Messages.h"
#include "platform/InputFile.h"
#include "platform/OutputCheck.h"

namespace kasmo {

bool readInput(Asm& a, const std::string& name, std::string& data) {
  switch (platform::readInputFile(name, data)) {
    case platform::ReadStatus::Ok: break;
    case platform::ReadStatus::TooLarge: reportFatal(a, F_NoMemory);
    case platform::ReadStatus::ReadFailed: reportFatal(a, F_ReadError, name);
    case platform::ReadStatus::CannotOpen:
    case platform::ReadStatus::NotAFile: return false;
  }
  a.files.inputs.push_back(name);
  return true;
}

std::string readInputOrFail(Asm& a, const std::string& name) {
  std::string data;
  if (!readInput(a, name, data)) reportFatal(a, F_FileNotFound, name);
  return data;
}

bool replacesInput(const Asm& a, const std::string& output) { return platform::replacesInput(output, a.files.inputs); }

}  // namespace kasmo
