// The texts of Wyst's outputs, built in memory as the module is read: the code lines,
// the non-volatile lines and the symbol lines, and then each output file's whole text.
#pragma once

#include <cstdint>
#include <string>

#include "Absread.h"
#include "Options.h"

namespace wyst {

class HexOutput {
 public:
  explicit HexOutput(const Options& options) : m_options(options) {}

  // The S-record header lines, once the module header has been read.
  void start();
  // Writes a content piece to the code or the non-volatile lines (range applied to code).
  Msg content(const ContentPiece& piece);
  void symbol(const SymbolEntry& entry);
  // Ends the lines: symbol end line (with /D when a module was read) and end records.
  void finish(bool moduleRead);

  bool nonVolatileWritten() const { return m_nonVolatileWritten; }
  bool anyCodeWritten() const { return m_lowest <= m_highest; }
  std::uint32_t lowest() const { return m_lowest; }
  std::uint32_t highest() const { return m_highest; }

  // Whole texts of the files, with the given line end for the symbol lines.
  std::string codeFile() const;
  const std::string& nonVolatileFile() const { return m_nonVolatile; }
  std::string symbolFile() const;

 private:
  Msg writeLines(std::string& out, std::uint8_t segment, std::uint32_t offset,
                 std::span<const std::uint8_t> data, bool announceSegment);
  std::string symbolText(std::string_view lineEnd) const;

  const Options& m_options;
  std::string m_code;
  std::string m_nonVolatile;
  std::string m_symbols;  // lines without line end, each followed by "\n"
  bool m_nonVolatileWritten = false;
  unsigned m_segment = 0;  // the segment the last extended segment address record named
  std::uint32_t m_lowest = 0xFFFFFF;
  std::uint32_t m_highest = 0;
};

}  // namespace wyst
