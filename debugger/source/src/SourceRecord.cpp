/*
 * Converts a source window's placement to and from the payload of a project record. The layout is
 * the placement block, two texts with length prefixes, five LONGs and a tail of single bytes. No
 * field carries a tag, so the writer and the reader must keep the same order. The reader fills a
 * local copy and hands it over only when the whole payload has been accepted.
 */
#include "source/SourceRecord.h"

#include "shell/ProjectRecord.h"

namespace {

void appendLong(std::vector<BYTE>& out, LONG value) {
  const auto v = static_cast<DWORD>(value);
  // Lowest byte first, whatever the host's byte order: 300 is stored as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<BYTE>(v >> shift));
}

void appendText(std::vector<BYTE>& out, const CString& text) {
  appendLong(out, text.GetLength());
  out.insert(out.end(), text.str().begin(), text.str().end());
}

// Reads the payload field by field; every read fails once the bytes run out.
class PayloadReader {
 public:
  explicit PayloadReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
  bool Long(LONG* value) {
    if (Left() < 4) return false;
    DWORD v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<DWORD>(m_bytes[m_at++]) << (8 * k);
    *value = static_cast<LONG>(v);
    return true;
  }
  bool Byte(BYTE* value) {
    if (Left() < 1) return false;
    *value = m_bytes[m_at++];
    return true;
  }
  bool Text(CString* text) {
    LONG length = 0;
    // The sign is tested before the cast to size_t, and the length against the bytes left, so a
    // damaged prefix cannot make the text run past the payload.
    if (!Long(&length) || length < 0 || static_cast<size_t>(length) > Left()) return false;
    *text = CString(reinterpret_cast<const char*>(m_bytes.data() + m_at), static_cast<int>(length));
    m_at += static_cast<size_t>(length);
    return true;
  }
  size_t Left() const { return m_bytes.size() - m_at; }

 private:
  // Held by reference, so the vector must outlive the reader.
  const std::vector<BYTE>& m_bytes;
  size_t m_at = 0;
};

}  // namespace

bool WriteSourceRecord(std::ostream& out, const CNqBaseApp::sourceWinPlacement& p) {
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, p.wp);
  appendText(payload, p.strUnit);
  appendText(payload, p.strFile);
  for (LONG value : {p.nTopLine, p.nCursorRow, p.nScrollPos, p.nPlacementIndex, p.nTabWidth}) appendLong(payload, value);
  for (BYTE value : {p.bShowLineNumber, p.bShowAttribute, p.bShowAddress, p.nTraceMode, p.bNoTraceOnForceBreak})
    payload.push_back(value);
  return WriteProjectRecord(out, kSourceWindowRecord, std::move(payload));
}

bool ReadSourceRecord(const std::vector<BYTE>& payload, WORD version, CNqBaseApp::sourceWinPlacement* placement) {
  BYTE sum = 0;
  for (BYTE b : payload) sum = static_cast<BYTE>(sum + b);
  // The bytes, check byte included, must add up to 0 modulo 256: if the others sum to 0x3A, the
  // check byte is 0xC6.
  if (payload.empty() || sum != 0) return false;
  CNqBaseApp::sourceWinPlacement p;
  PayloadReader in(payload);
  for (LONG* field : PlacementBlockFields(p.wp))
    if (!in.Long(field)) return false;
  if (!in.Text(&p.strUnit) || !in.Text(&p.strFile)) return false;
  for (LONG* field : {&p.nTopLine, &p.nCursorRow, &p.nScrollPos, &p.nPlacementIndex, &p.nTabWidth})
    if (!in.Long(field)) return false;
  if (!in.Byte(&p.bShowLineNumber) || !in.Byte(&p.bShowAttribute) || !in.Byte(&p.bShowAddress)) return false;
  // Older records lack these bytes, and `p` then keeps its initial values. Version 0x104, for
  // example, holds nTraceMode but not bNoTraceOnForceBreak.
  if (version >= 0x102 && !in.Byte(&p.nTraceMode)) return false;
  if (version >= 0x106 && !in.Byte(&p.bNoTraceOnForceBreak)) return false;
  if (in.Left() != 1) return false;  // the check byte
  *placement = p;
  return true;
}
