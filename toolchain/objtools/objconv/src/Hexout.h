// The texts of Wyst's outputs, built in memory as the module is read: the code lines,
// the non-volatile lines and the symbol lines, and then each output file's whole text.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

  // Room for the lines of a module of this many bytes, so that the text is not copied
  // as it grows.
  void reserve(std::size_t moduleBytes);
  // Where no symbol lines lead the code file, its lines go to the stream whenever a
  // buffer's worth is ready, so that the megabytes of an image are never held at once.
  void streamCode(std::FILE* stream) { m_codeStream = stream; }
  bool streamFailed() const { return m_streamFailed; }

  // The texts of the files; the code file's in two pieces written one after the other,
  // so that its megabytes are not copied into one string first (with a stream, the code
  // lines not yet written to it).
  std::array<std::string_view, 2> codeFile() const;
  const std::string& nonVolatileFile() const { return m_nonVolatile; }
  const std::string& symbolFile() const { return m_symbols; }

 private:
  Msg writeLines(std::string& out, std::uint8_t segment, std::uint32_t offset,
                 std::span<const std::uint8_t> data, bool announceSegment);
  void symbolLine(std::string_view text);
  void flushCode();

  const Options& m_options;
  std::string m_code;
  std::string m_nonVolatile;
  // With their line ends: CR LF in front of Intel HEX, a bare LF in a .sym file.
  std::string m_symbols;
  std::FILE* m_codeStream = nullptr;
  bool m_streamFailed = false;
  bool m_nonVolatileWritten = false;
  unsigned m_segment = 0;  // the segment the last extended segment address record named
  std::uint32_t m_lowest = 0xFFFFFF;
  std::uint32_t m_highest = 0;
};

}  // namespace wyst
