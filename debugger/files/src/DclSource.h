// The debugger's part of a device definition file: the common text and the text between
// "#CASE DEBUGGER" and "#ENDCASE", up to "#ENDDCL", copied into memory with comments
// dropped and every line feed kept, so that line numbers match the file's. The parser
// reads the copy character by character.
#pragma once

#include <string>

class CDclSource {
 public:
  enum Status { kReady = 0, kStreamFailed = 1, kUnreadable = 2, kEnd = 4 };

  // Reads the file and makes the copy; a file that cannot be read gives kUnreadable.
  explicit CDclSource(const std::string& path);
  // The copy of a text already in memory (tests, fuzzing, benchmarks).
  static CDclSource FromText(const std::string& text, const std::string& name);

  // The next character, or 0 once the copy is used up (status kEnd).
  int GetChar();
  // Puts the last character back while the status is kReady.
  void UngetChar(int c);
  bool IsOk() const { return m_status == kReady; }
  bool IsEof() const { return (m_status & kEnd) != 0; }
  int Line() const { return m_line; }
  const std::string& Name() const { return m_name; }
  const std::string& Copy() const { return m_copy; }

 private:
  CDclSource() = default;
  void copyDebuggerPart(const std::string& text);

  int m_status = kReady;
  std::string m_name;
  int m_line = 1;
  std::string m_copy;
  std::size_t m_at = 0;
};
