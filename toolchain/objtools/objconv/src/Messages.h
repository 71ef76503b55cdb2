// The numbered messages of Wyst: one table of number and text, raised by name.
#pragma once

#include <string>

namespace wyst {

enum class Msg {
  None = 0,
  BadSyntax = 1,
  TempOpen = 2,
  Checksum = 3,
  OptionDuplicated = 4,
  NotAbsolute = 6,
  FileOffset = 7,
  FileRead = 8,
  FileRemove = 9,
  InputNotSpecified = 11,
  DiskSpace = 12,
  Memory = 13,
  FamilyId = 14,
  InvalidModule = 15,
  SegmentType = 17,
  Target = 18,
  Version = 19,
  Io = 20,
  UseSRecords = 21,
  ConstantChar = 23,
  ConstantRange = 24,
  ConversionRange = 25,
};

// "NNN : text", as the messages are printed.
std::string messageText(Msg msg);

}  // namespace wyst
