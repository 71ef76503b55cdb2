// The numbered messages of Sorvi and the forms they are printed in. A message number is
// the severity digit (0 fatal, 1 error, 2 warning) and two digits; the run's counters
// live in the reporter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace sorvi {

enum class Severity { Fatal = 0, Error = 1, Warning = 2 };

enum class Msg {
  BadInput = 1,
  BadObjectName = 2,
  PastLimit = 3,
  TempOpen = 4,
  RenameOld = 5,
  Checksum = 6,
  DiskFull = 8,
  EofExpected = 9,
  Overwriting = 10,
  NameTooLong = 11,
  Seek = 12,
  PrematureEof = 13,
  Memory = 14,
  InvalidLibrary = 15,
  InvalidObject = 16,
  ReadError = 18,
  WriteError = 19,
  WriteProtected = 20,
  Corrupted = 21,
  AlreadyInLibrary = 24,
  DifferentName = 25,
  NotInLibrary = 26,
  NoRoom = 27,
  IgnoringOutput = 29,
  TooManyPublics = 31,
  CreateLibrary = 32,
  OpenFile = 33,
  OpenLibrary = 34,
  OpenList = 35,
  OpenObject = 36,
  OpenResponse = 37,
  UnexpectedEnd = 38,
};

// A fatal message ends the run; the driver catches it at its top.
struct FatalError {};

class Reporter {
 public:
  explicit Reporter(std::FILE* out) : m_out(out) {}

  // "\n<prefix>NNN : text\n", with the usage text after a bad input format.
  void plain(Severity s, Msg m);
  // "<prefix>NNN : 'file' text\n"
  void file(Severity s, Msg m, const std::string& name);
  // "<prefix>NNN : text\nLibrary file : lib   Offset : XH\n"
  void offset(Severity s, Msg m, const std::string& library, std::uint32_t at);
  // "<prefix>NNN : text\nLibrary file : lib   Module name : mod  \n"
  void module(Severity s, Msg m, const std::string& library, const std::string& name);
  void redefinition(const std::string& symbol, const std::string& operand, const std::string& owner,
                    const std::string& library);
  void ignoringOutput();

  [[noreturn]] void fatal(Msg m) {
    plain(Severity::Fatal, m);
    throw FatalError{};
  }
  [[noreturn]] void fatalFile(Msg m, const std::string& name) {
    file(Severity::Fatal, m, name);
    throw FatalError{};
  }
  [[noreturn]] void fatalOffset(Msg m, const std::string& library, std::uint32_t at) {
    offset(Severity::Fatal, m, library, at);
    throw FatalError{};
  }

  void printUsage();
  void printSummary();
  int warnings() const { return m_warnings; }
  int errors() const { return m_errors; }
  std::FILE* out() const { return m_out; }

 private:
  std::string head(Severity s, Msg m);

  std::FILE* m_out;
  int m_warnings = 0;
  int m_errors = 0;
};

}  // namespace sorvi
