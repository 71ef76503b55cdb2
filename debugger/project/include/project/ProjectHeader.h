// The project file's first record: the core family and target class of the emulator it was
// made with, the product that wrote it, the target chip and the format version.
#pragma once

#include <string>
#include <vector>

#include "project/ProjectFormat.h"

class CNqBaseApp;

namespace project {

constexpr BYTE kHeaderRecord = 1;

struct ProjectHeader {
  BYTE family = 4;
  BYTE targetClass = 0;
  std::string product;  // empty: no product check
  std::string chip;     // empty: no chip check
  WORD version = 0;
};

// The header of a file written by this application now.
ProjectHeader CurrentHeader(const CNqBaseApp& app);
std::vector<BYTE> EncodeHeader(const ProjectHeader& header);
// Fields that the record lacks keep the values given.
void DecodeHeader(RecordBody& body, ProjectHeader& header);

// What the header's questions decided.
struct HeaderVerdict {
  int result = 1;             // 1 read on; 0 refused; -1 another debugger's file
  bool chipMismatch = false;  // the user accepted a file of another chip
};

// Asks the questions of a file whose header differs from the application, in their order.
HeaderVerdict CheckHeader(CNqBaseApp& app, const ProjectHeader& header, const std::string& path,
                          bool allowOtherDebugger);

// A product name that may name a registered program: letters, digits, "_" and "-", at most
// 31 characters.
bool IsPlainProductName(const std::string& name);

}  // namespace project
