#include "memory/SfrRows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "files/DclInfo.h"
#include "shell/NqBaseApp.h"
#include "target/SfrMemoryAccess.h"

namespace {

constexpr DWORD kReservedBitSymbols = 0x100004, kReservedDataSymbols = 0x100002;
constexpr DWORD kWordKind = 2;
constexpr DWORD kWrittenAttribute = 0x20;

bool delivered(const CTargetResult& result) { return result.IsOk() || result.TestStatusBit0(); }

class CApplicationSfrPort : public CSfrPort {
 public:
  explicit CApplicationSfrPort(CNqBaseApp& app) : m_app(app) {}
  bool ReadByte(DWORD linear, BYTE* value) override {
    CSfrMemoryAccess* sfr = m_app.m_pSfrMem;
    CByteCell cell;
    if (!sfr || !delivered(sfr->Seek(CDataAddress(linear))) || !delivered(sfr->ReadByte(cell))) return false;
    *value = cell.m_nValue;
    return true;
  }
  bool ReadWord(DWORD linear, WORD* value) override {
    CSfrMemoryAccess* sfr = m_app.m_pSfrMem;
    CMemWord word;
    if (!sfr || !delivered(sfr->Seek(CDataAddress(linear))) || !delivered(sfr->ReadWord(word))) return false;
    *value = word.m_wValue;
    return true;
  }
  bool WriteByte(DWORD linear, BYTE value) override {
    CSfrMemoryAccess* sfr = m_app.m_pSfrMem;
    return sfr && sfr->Seek(CDataAddress(linear)).IsOk() && sfr->WriteByte(CByteCell(value, kWrittenAttribute)).IsOk();
  }
  bool WriteWord(DWORD linear, WORD value) override {
    CSfrMemoryAccess* sfr = m_app.m_pSfrMem;
    return sfr && sfr->Seek(CDataAddress(linear)).IsOk() && sfr->WriteWord(CMemWord(value, kWrittenAttribute)).IsOk();
  }

 private:
  CNqBaseApp& m_app;
};

}  // namespace

CString UpperSfrName(const CString& text) {
  std::string s = text.GetString();
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s.c_str();
}

namespace {

CString formatted(const char* format, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::unique_ptr<CSfrPort> MakeApplicationSfrPort(CNqBaseApp& app) { return std::make_unique<CApplicationSfrPort>(app); }

int CSfrRows::Count() const { return g_pDclInfo ? g_pDclInfo->sfrNames->GetCount() : 0; }

const SfrNameEntry* CSfrRows::Entry(int row) const {
  return row >= 0 && row < Count() ? &g_pDclInfo->sfrNames->GetEntry(row) : nullptr;
}

const CSfrMapNode* CSfrRows::Access(const SfrNameEntry& entry) const {
  return m_app.m_pSfrAreaInfo ? m_app.m_pSfrAreaInfo->FindByOffset(entry.address & 0xFFFF) : nullptr;
}

BOOL CSfrRows::BitName(DWORD address, int bit, CString* name) const {
  if (!m_app.m_DbgInfo.findFirstSymValue(address * 8 + static_cast<DWORD>(bit), kReservedBitSymbols)) return FALSE;
  *name = m_app.m_DbgInfo.getSymValueInfo().name;
  return TRUE;
}

int CSfrRows::FormatRow(int row, SfrRowTexts* t) const {
  const SfrNameEntry* entry = Entry(row);
  if (!entry) return 0;
  char name[40];
  std::snprintf(name, sizeof name, "%-12s", entry->name);
  t->name = name;
  const CSfrMapNode* access = Access(*entry);
  if (!access || access->m_wValue == 0) {
    t->value = "N/A           ";
    return 0;
  }
  const WORD flags = access->m_wValue;
  BYTE bits = 0;
  WORD readFlag = SFR_BYTE_READ;
  if (!(flags & (SFR_BYTE_READ | SFR_WORD_READ))) {
    t->value = "Write Only    ";
    readFlag = 0;  // the bit names show, their values do not
  } else if (entry->accessMark == kWordKind) {
    WORD word = 0;
    if (!m_port.ReadWord(entry->address, &word)) {
      t->value = "----          ";
      return 0;
    }
    t->value = formatted("%04X          ", word);
    // A byte-sized name of the same register follows: the bits show there.
    const SfrNameEntry* next = Entry(row + 1);
    if (next && next->address == entry->address) {
      t->name += "  ";
      return 1;
    }
    bits = static_cast<BYTE>(word);
    readFlag = SFR_WORD_READ;
  } else {
    BYTE byte = 0;
    if (!m_port.ReadByte(entry->address, &byte)) {
      t->value = "--            ";
      return 0;
    }
    t->value = formatted("%02X            ", byte);
    bits = byte;
  }
  for (int bit = 7; bit >= 0; --bit) {
    CString bitName;
    if (!BitName(entry->address, bit, &bitName)) {
      t->bitNames += "         ";
      if (readFlag) t->bitValues += "         ";
      continue;
    }
    char column[40];
    std::snprintf(column, sizeof column, "%-8s ", bitName.GetString());
    t->bitNames += column;
    if (readFlag) t->bitValues += (flags & readFlag) ? formatted("%X        ", (bits >> bit) & 1u) : CString("-        ");
  }
  t->name += "  ";
  return 1;
}

int CSfrRows::FindRow(const CString& text) const {
  CString name = UpperSfrName(text);
  if (!name.IsEmpty() && m_app.m_DbgInfo.findFirstSymName(name, kReservedBitSymbols, "*")) {
    const symInfo bit = m_app.m_DbgInfo.getSymNameInfo();
    const DWORD byte = (static_cast<DWORD>(bit.segment) << 16 | bit.value) / 8;
    if (m_app.m_DbgInfo.findFirstSymValue(byte, kReservedDataSymbols)) name = m_app.m_DbgInfo.getSymValueInfo().name;
  }
  for (int row = 0; row < Count(); ++row)
    if (name == Entry(row)->name) return row;
  return -1;
}

int CSfrRows::TypeAheadRow(const CString& text, bool* matched) const {
  *matched = m_app.m_DbgInfo.findFirstSymName(text + "*", kReservedDataSymbols, "*") != 0;
  if (!*matched) return -1;
  const CString symbol = m_app.m_DbgInfo.getSymNameInfo().name;
  for (int row = 0; row < Count(); ++row)
    if (symbol == Entry(row)->name) return row;
  return -1;
}

bool CSfrRows::IsKnownName(const CString& text) const {
  const CString name = UpperSfrName(text);
  for (int row = 0; row < Count(); ++row)
    if (name == Entry(row)->name) return true;
  return !name.IsEmpty() && m_app.m_DbgInfo.findFirstSymName(name, kReservedBitSymbols, "*");
}
