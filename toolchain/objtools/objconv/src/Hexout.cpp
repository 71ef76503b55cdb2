// Cutting content into HEX or S-record lines. In Intel HEX an extended segment address
// record goes before the first code line of a segment other than the one announced last
// (segment 0 at the start); the non-volatile lines only ever hold segment 0.
#include "Hexout.h"

#include <algorithm>
#include <cstdio>

#include "objtools/HexFormat.h"

namespace wyst {
namespace {

constexpr const char* kUsageNames[] = {"C", "D", "B", "ND", "NB", "T", "TB", "N", "NO"};
constexpr std::size_t kCodeBuffer = 64 * 1024;

}  // namespace

void HexOutput::start() {
  if (!m_options.sRecords) return;
  objtools::appendHexLine(m_nonVolatile, objtools::kSRecordHeader);
  objtools::appendHexLine(m_code, objtools::kSRecordHeader);
}

Msg HexOutput::writeLines(std::string& out, std::uint8_t segment, std::uint32_t offset,
                          std::span<const std::uint8_t> data, bool announceSegment) {
  std::size_t done = 0;
  while (done < data.size()) {
    // The data of one record stays within its segment.
    if (offset >= 0x10000) return Msg::InvalidModule;
    std::size_t count = objtools::hexLineLength(offset, data.size() - done);
    std::span<const std::uint8_t> line = data.subspan(done, count);
    if (m_options.sRecords) {
      objtools::appendSRecordData(out, static_cast<std::uint32_t>(segment) << 16 | offset, line);
    } else {
      if (announceSegment && segment != m_segment) {
        if (segment > 15) return Msg::UseSRecords;
        m_segment = segment;
        objtools::appendIntelSegment(out, segment);
      }
      objtools::appendIntelData(out, static_cast<std::uint16_t>(offset), line);
    }
    offset += static_cast<std::uint32_t>(count);
    done += count;
    if (m_codeStream && &out == &m_code && m_code.size() >= kCodeBuffer) flushCode();
  }
  return Msg::None;
}

void HexOutput::flushCode() {
  if (!m_streamFailed && std::fwrite(m_code.data(), 1, m_code.size(), m_codeStream) != m_code.size())
    m_streamFailed = true;
  m_code.clear();
}

Msg HexOutput::content(const ContentPiece& piece) {
  if (piece.nonVolatile) {
    m_nonVolatileWritten = true;
    return writeLines(m_nonVolatile, 0, piece.offset, piece.data, false);
  }
  if (piece.data.empty()) return Msg::None;
  std::uint64_t first = static_cast<std::uint64_t>(piece.segment) * 0x10000 + piece.offset;
  std::uint64_t last = first + piece.data.size() - 1;
  if (m_options.range.present()) {
    first = std::max<std::uint64_t>(first, m_options.range.start);
    last = std::min<std::uint64_t>(last, m_options.range.end);
    if (first > last) return Msg::None;
  }
  std::size_t skip = static_cast<std::size_t>(first - (static_cast<std::uint64_t>(piece.segment) * 0x10000 + piece.offset));
  std::uint32_t offset = piece.offset + static_cast<std::uint32_t>(skip);
  Msg m = writeLines(m_code, piece.segment, offset, piece.data.subspan(skip, static_cast<std::size_t>(last - first + 1)), true);
  if (m != Msg::None) return m;
  m_lowest = std::min(m_lowest, static_cast<std::uint32_t>(first));
  m_highest = std::max(m_highest, static_cast<std::uint32_t>(last));
  return Msg::None;
}

void HexOutput::reserve(std::size_t moduleBytes) {
  // A content byte takes two digits; a line of 16 adds 13 characters.
  m_code.reserve(m_codeStream ? kCodeBuffer + 1024 : moduleBytes * 2 + moduleBytes + 64);
}

void HexOutput::symbolLine(std::string_view text) {
  m_symbols += text;
  m_symbols += m_options.sRecords ? std::string_view("\n") : objtools::kHexLineEnd;
}

void HexOutput::symbol(const SymbolEntry& entry) {
  char tail[64];
  std::snprintf(tail, sizeof tail, " %XH %X %s", entry.value, entry.segment, kUsageNames[entry.usage]);
  m_symbols += "0 ";
  m_symbols += entry.name;
  symbolLine(tail);
}

void HexOutput::finish(bool moduleRead) {
  if (m_options.debugSymbols && moduleRead) symbolLine(" $");
  std::string_view end = m_options.sRecords ? objtools::kSRecordEnd : objtools::kIntelHexEnd;
  objtools::appendHexLine(m_code, end);
  if (m_nonVolatileWritten) objtools::appendHexLine(m_nonVolatile, end);
}

std::array<std::string_view, 2> HexOutput::codeFile() const {
  // In Intel HEX the symbol lines lead the HEX file.
  if (m_options.sRecords) return {std::string_view(), m_code};
  return {m_symbols, m_code};
}

}  // namespace wyst
