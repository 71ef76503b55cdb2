// The program file tests' world: an application with a scripted user interface, a log that
// keeps its text, and two memories that stage and send as the target layer's memory
// objects do, recording every block they are given and holding the "target" bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "files/ProgramMemory.h"

// A memory of the fake target: map areas (linear first, last, attribute), a staging image,
// and the target's bytes.
class FakeProgramMemory : public CProgramMemory {
 public:
  struct Area {
    DWORD first, last;
    WORD attribute;
  };
  explicit FakeProgramMemory(bool general);

  void SetFillValue(BYTE fill) override { m_fill = fill; }
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override;
  DWORD GetStagedByteCount() const override;
  BOOL SendStaged(DWORD total, DWORD sentBefore) override;
  CString TakeSkippedText() override;
  void PrepareCompare() override { ++prepared; }
  BOOL CheckArea(CCodeAddress* address) override;
  WORD ReadByte(CCodeAddress address, BYTE* value) override;

  std::vector<Area> areas;
  std::map<DWORD, BYTE> target;         // bytes sent (or set by a test)
  std::vector<std::string> blocks;      // "010000+8" for each WriteCells
  std::vector<std::string> sends;       // "total/before" for each SendStaged
  DWORD failReadAt = 0xFFFFFFFF;        // a read there fails with status 2
  bool failSend = false;
  int prepared = 0;

 private:
  const Area* areaOf(DWORD linear) const;
  bool m_general;
  BYTE m_fill = 0xFF;
  std::map<DWORD, BYTE> m_image;
  std::map<BYTE, std::pair<DWORD, DWORD>> m_staged;  // segment: first, last offset
  std::vector<std::pair<DWORD, DWORD>> m_skipped;
};

class TextLog : public CLogSink {
 public:
  void AppendLog(const CString& text) override { this->text += text.str(); }
  std::string text;
};

struct ProgramFileFixture : AppFixture {
  ProgramFileFixture();
  ~ProgramFileFixture();

  FakeProgramMemory code{false};
  FakeProgramMemory general{true};
  TextLog log;
  ProgramMemories memories() { return ProgramMemories{&code, &general, [this] { ++dataCacheReloads; }}; }
  int dataCacheReloads = 0;

  // Writes the file with every "\n" of the text turned into `lineEnd`.
  std::string write(const std::string& name, const std::string& text, const std::string& lineEnd = "\n") const;
  // Every box shown, texts separated by " | ".
  std::string boxes() const;
  // The blocks both memories were given, " " between them.
  std::string blocks() const;
  // The user symbols in the assembler-level store, in name order: "name:type:segment:value".
  std::string symbols();
};

// The text with "\n" replaced by `lineEnd`.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd);
