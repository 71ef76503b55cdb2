// The program file tests' world: an application with a scripted user interface, a log that
// keeps its text, and the memories that stage and send as the target layer's memory
// objects do, recording every block they are given and holding the "target" bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FakeProgramMemory.h"

class TextLog : public CLogSink {
 public:
  void AppendLog(const CString& text) override { this->text += text.str(); }
  std::string text;
};

struct ProgramFileFixture : AppFixture, FakeProgramMemories {
  ProgramFileFixture();
  ~ProgramFileFixture();

  TextLog textLog;

  // Writes the file with every "\n" of the text turned into `lineEnd`.
  std::string write(const std::string& name, const std::string& text, const std::string& lineEnd = "\n") const;
  // Every box shown, texts separated by " | ".
  std::string boxes() const;
  // The user symbols in the assembler-level store, in name order: "name:type:segment:value".
  std::string symbols();
};

// The text with "\n" replaced by `lineEnd`.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd);
