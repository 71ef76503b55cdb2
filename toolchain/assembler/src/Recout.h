// The object file: the leading records written from the tables of pass 1, the content
// and fix-up pairs of pass 2, the debug groups, and the closing records. Records are
// framed by the object tools' record library, long lists continued over several records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kasmo {

struct Asm;

// The assembler source files named in the line records, in order of registration.
struct AsmSourceFile {
  std::string name;
  std::uint32_t lines = 0;
};

struct AsmDebugState {
  std::vector<AsmSourceFile> files;
};

// Registers a source file for the line records (with /D); returns its number.
std::uint16_t registerAsmFile(Asm& a, const std::string& name);
std::uint16_t asmFileNumber(Asm& a, const std::string& name);
void setAsmTotalLines(Asm& a, const std::string& name, std::uint32_t lines);
// Appends the line entry of the statement just assembled (pass 2, with /D).
void addAsmLine(Asm& a, std::uint32_t bytesWritten);

// The whole object file as bytes, from the run's tables after pass 2.
std::vector<std::uint8_t> objectFileBytes(Asm& a);

}  // namespace kasmo
