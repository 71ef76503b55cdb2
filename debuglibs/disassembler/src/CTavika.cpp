// The disassembler's calling cycle: read the words of one instruction (a data-segment
// prefix word, the instruction word, its extension word), decode and print them; and
// the word tests that step to the next or previous instruction.
#include "tavika/CTavika.h"

#include <algorithm>
#include <cstring>

#include "TavikaInstruction.h"

namespace {

// Prefix state of a word: 0 when it is no prefix word.
uint16_t prefixStateOf(WORD w) {
  if (w == j5isa::kDsrPrefixWord) return 0x200;
  if ((w & 0xFF0F) == 0x900F) return static_cast<uint16_t>(0x300 + ((w >> 4) & 0xF));
  if ((w & 0xFF00) == 0xE300) return static_cast<uint16_t>(0x100 + (w & 0xFF));
  return 0;
}

}  // namespace

CTavika::CTavika(CAsmDbgInfo* store) : m_store(store) {}

CTavika::~CTavika() = default;

BOOL CTavika::Check2Word(WORD w) const {
  switch (w >> 12) {
    case 0x9: return ((w & 0x7F) >= 0x10 && (w & 0x7F) <= 0x13) || (w & 0x1F) == 8 || (w & 0x1F) == 9;
    case 0xA: return ((w & 0x80) && (w & 0x8F) <= 0x82) || (w & 0x1F) == 8 || (w & 0x1F) == 9;
    case 0xF: return (w & 0xF) == 0 || (w & 0xF) == 1 || (w & 0xF) == 0xC || (w & 0x1F) == 0x0B;
    default: return 0;
  }
}

BOOL CTavika::CheckPrefix(WORD w) {
  const uint16_t state = prefixStateOf(w);
  if (state == 0) return 0;
  m_prefix = state;
  return 1;
}

BOOL CTavika::CheckMemoryAccessCode(WORD w) const {
  const WORD low = w & 0xF00F;
  if (low >= 0x9000 && low <= 0x9009) return 1;
  if (low == 0xA008 || low == 0xA009 || low == 0xF00D) return 1;
  if ((w >> 12) == 0xB || (w >> 12) == 0xD) return 1;
  if ((w & 0xF08F) >= 0xA080 && (w & 0xF08F) <= 0xA082) return 1;
  return w == 0xFE2F || w == 0xFE3F;
}

// Reads the words of the instruction at the address into the instruction word and its
// extension word, setting the prefix state and the count of words used.
bool CTavika::readWords(DWORD address, WORD& instruction, WORD& extension) {
  WORD w = 0;
  if (!ReadCodeWord(address, &w)) return false;
  m_prefix = 0;
  m_usedCodeNum = 1;
  instruction = w;
  DWORD next = address + 2;
  if (CheckPrefix(w)) {
    WORD second = 0;
    if (!ReadCodeWord(next, &second)) return false;
    if (!CheckMemoryAccessCode(second)) return true;  // the prefix word is decoded itself
    m_usedCodeNum = 2;
    instruction = second;
    next += 2;
  }
  if (!Check2Word(instruction)) return true;
  ++m_usedCodeNum;
  return ReadCodeWord(next, &extension) != 0;
}

BOOL CTavika::Disassemble(DWORD address) {
  m_text.clear();
  m_comment.clear();
  m_address = address;
  m_codes[0] = m_codes[1] = 0;
  if (!readWords(address, m_codes[0], m_codes[1])) return 0;
  m_errCode = TAVIKA_ERR_NONE;
  Instruction in;
  if (!decode(m_codes[0], m_codes[1], in)) {
    m_errCode = TAVIKA_ERR_INVALID;
    return 0;
  }
  print(in);
  return 1;
}

void CTavika::GetDasmStr(CString& text) const {
  std::string out = m_text;
  if (!m_comment.empty()) out += " ;" + m_comment;
  text = CString(out);
}

int CTavika::GetDasmStr(char* buffer, int n) const {
  CString text;
  GetDasmStr(text);
  if (buffer && n > 0) std::memcpy(buffer, text.GetString(), static_cast<size_t>(std::min(n, text.GetLength())));
  return 0;
}

DWORD CTavika::GetNextAdrs(DWORD address) {
  WORD w = 0, ext = 0;
  if (ReadCodeWord(address, &w) && Check2Word(w) && ReadCodeWord(address + 2, &ext)) return address + 4;
  return address + 2;
}

DWORD CTavika::GetPrevAdrs(DWORD address) {
  if (address == 0) return 0;
  // A code symbol one byte back ends the previous instruction one word back.
  if (m_store && m_store->findFirstSymValue(address - 1, SYM_CLASS_PUBLIC | SYM_CLASS_RESERVED | 0x1))
    return address - 2;
  WORD w6 = 0, w4 = 0, w2 = 0;
  if (address > 5 && ReadCodeWord(address - 6, &w6) && prefixStateOf(w6) && ReadCodeWord(address - 4, &w4) &&
      Check2Word(w4) && ReadCodeWord(address - 2, &w2))
    return address - 6;
  if (address > 3 && ReadCodeWord(address - 4, &w4) && (prefixStateOf(w4) || Check2Word(w4)) &&
      ReadCodeWord(address - 2, &w2))
    return address - 4;
  return address - 2;
}
