// What the saver tests share: the program file tests' world with the saved files in a
// folder of their own, target bytes that tell their addresses, and the read-back of a
// saved file by srec_cat (SrecCat.h).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProgramFileFixture.h"
#include "SrecCat.h"

struct SaverFixture : ProgramFileFixture {
  SaverFixture();
  ~SaverFixture();

  // The path of a file in the output folder.
  std::string out(const std::string& name) const { return (dir / "out" / name).string(); }
  std::string readOut(const std::string& name) const { return read("out/" + name); }
  // The output folder's entries in name order, " " between them.
  std::string outEntries() const;
  // Fills the target of the memory with the low byte of each address.
  static void fillTarget(FakeProgramMemory& memory, DWORD first, DWORD last);
};
