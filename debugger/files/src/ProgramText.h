// The text of a program file as the program loaders and verifiers read it: the whole file
// read at once (a fifo or a device is refused before a byte is read), CR LF read as LF, and
// a cursor that hands out characters and fixed-width fields one at a time and counts what
// it consumed, for the progress of the load.
//
// A field that the end of the file cuts short is the only read that fails: the file is in
// memory, so a skip or a line read never does.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/afx/AfxTypes.h"

// The hexadecimal number that the leading digits of the text give (0 when none): the
// conversion stops at the first character that is not a digit, so "1234H" gives 0x1234.
DWORD HexPrefixValue(std::string_view text);

class CProgramText {
 public:
  CProgramText() = default;
  // The text as the file holds it; CR LF becomes LF.
  explicit CProgramText(std::string_view text);

  DWORD Size() const { return static_cast<DWORD>(m_text.size()); }
  DWORD Consumed() const { return static_cast<DWORD>(m_pos); }
  bool AtEnd() const { return m_pos >= m_text.size(); }

  // One character; false at the end of the text.
  bool Get(char* c);
  // `digits` characters converted as one hexadecimal number, the conversion stopping at the
  // first character that is not a digit. False when fewer characters remain: then the
  // rest is consumed and *value holds what they gave.
  bool ReadHex(std::size_t digits, DWORD* value);
  // Passes over at most `limit` characters, up to and including the next line feed.
  void SkipLine(std::size_t limit);
  // At most `limit` characters up to the next line feed, which is consumed and not
  // returned.
  std::string_view RestOfLine(std::size_t limit);
  // At most `limit` characters up to (not including) `stop` or a line feed.
  std::string_view ReadUntil(char stop, std::size_t limit);

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

// The whole text of a file whose extension must be `extension` (in any letters): null after
// message 7008 for another extension or 7012 when the file cannot be read.
std::unique_ptr<CProgramText> OpenTextOfExtension(std::string_view name, std::string_view extension);
