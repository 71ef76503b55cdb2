// The message table of Wyst.
#include "Messages.h"

#include <cstdio>
#include <iterator>

namespace wyst {
namespace {

struct Entry {
  Msg msg;
  const char* text;
};

constexpr Entry kMessages[] = {
    {Msg::BadSyntax, "Bad syntax on command line"},
    {Msg::TempOpen, "Unable to open WYST temporary file"},
    {Msg::Checksum, "Checksum failure"},
    {Msg::OptionDuplicated, "Command option duplicated"},
    {Msg::NotAbsolute, "File not absolute"},
    {Msg::FileOffset, "File offset error"},
    {Msg::FileRead, "File read error"},
    {Msg::FileRemove, "File remove error"},
    {Msg::InputNotSpecified, "Input file not specified"},
    {Msg::DiskSpace, "Insufficient disk space"},
    {Msg::Memory, "Insufficient memory"},
    {Msg::FamilyId, "Invalid family id"},
    {Msg::InvalidModule, "Invalid object module"},
    {Msg::SegmentType, "Invalid segment type"},
    {Msg::Target, "Invalid target"},
    {Msg::Version, "Invalid version number"},
    {Msg::Io, "I/O error"},
    {Msg::UseSRecords, "Unable to use Intel HEX format, so specify /S"},
    {Msg::ConstantChar, "Bad constant, illegal character"},
    {Msg::ConstantRange, "Bad constant, out of range"},
    {Msg::ConversionRange, "Invalid conversion range"},
};

}  // namespace

std::string messageText(Msg msg) {
  for (const Entry& e : kMessages) {
    if (e.msg != msg) continue;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%03d : %s", static_cast<int>(e.msg), e.text);
    return buf;
  }
  return "internal error: unknown message";
}

}  // namespace wyst
