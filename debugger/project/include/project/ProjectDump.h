// A project file as text, one record a line: type, length, checksum verdict, and the
// fields of the records that the application knows; other records as hex.
#pragma once

#include <span>
#include <string>

#include "platform/afx/AfxTypes.h"

namespace project {

std::string DumpProjectFile(std::span<const BYTE> file);

}  // namespace project
