// SFRs and SFR bits by name, for D, C and the IF test. A name is first looked for as a
// reserved BIT symbol of the device definition (its value is byte offset * 8 + bit), then
// in the SFR name table; the access record of the SFR map at the byte's offset says
// whether it may be read (0x04 as a byte, 0x40 as a word).
#include <algorithm>
#include <cctype>
#include <optional>
#include <type_traits>

#include "files/DclInfo.h"
#include "macrorun/MacroRegisters.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/SfrMap.h"
#include "target/SfrMemoryAccess.h"

namespace {

constexpr DWORD kReservedBitSymbols = 0x100004, kReservedDataSymbols = 0x100002;
constexpr DWORD kWidthWord = 2;

CNqBaseApp& app() { return *GetNqBaseApp(); }

std::string upper(const char* name) {
  std::string text = name ? name : "";
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

struct SfrBit {
  CDataAddress byte;
  int bit = 0;
  bool byteNamed = false;  // a reserved DATA symbol names the byte
};

std::optional<SfrBit> findBit(const std::string& name) {
  QuarnJ5& symbols = app().m_DbgInfo;
  if (name.empty() || !symbols.findFirstSymName(name.c_str(), kReservedBitSymbols, "*")) return std::nullopt;
  const symInfo symbol = symbols.getSymNameInfo();
  SfrBit bit{CDataAddress(symbol.segment, symbol.value / 8), static_cast<int>(symbol.value % 8)};
  bit.byteNamed = symbols.findFirstSymValue(bit.byte.GetLinear(), kReservedDataSymbols) != 0;
  return bit;
}

const SfrNameEntry* findEntry(const std::string& name) {
  int index = -1;
  return g_pDclInfo ? g_pDclInfo->sfrNames->FindSfrIndexByName(name.c_str(), index) : nullptr;
}

// The access word of the SFR at the address; 0 when the map has no record of it.
WORD accessOf(const CDataAddress& address) {
  const CSfrMapNode* record = app().m_pSfrAreaInfo ? app().m_pSfrAreaInfo->FindByOffset(address.m_dwOffset) : nullptr;
  return record ? record->m_wValue : 0;
}

// A status of 0 or with bit 0 (the end of the area) delivered the value.
bool delivered(const CTargetResult& result) { return result.IsOk() || result.TestStatusBit0(); }

// One byte or word of the SFR area through the SFR memory object.
template <class Cell, class Value>
bool readCell(const CDataAddress& address, Value& value) {
  CSfrMemoryAccess* sfr = app().m_pSfrMem;
  if (!sfr || !delivered(sfr->Seek(address))) return false;
  Cell cell;
  if constexpr (std::is_same_v<Cell, CMemWord>) {
    if (!delivered(sfr->ReadWord(cell))) return false;
    value = cell.m_wValue;
  } else {
    if (!delivered(sfr->ReadByte(cell))) return false;
    value = cell.m_nValue;
  }
  return true;
}
bool readByte(const CDataAddress& address, BYTE& value) { return readCell<CByteCell>(address, value); }
bool readWord(const CDataAddress& address, WORD& value) { return readCell<CMemWord>(address, value); }

// How an entry of the name table is read: a byte, a word, or not at all.
enum class EntryRead { Byte, Word, None };
EntryRead entryRead(const SfrNameEntry& entry, WORD access) {
  if (entry.accessMark == kWidthWord && (access & SFR_WORD_READ)) return EntryRead::Word;
  if (entry.accessMark == 0 && (access & SFR_BYTE_READ)) return EntryRead::Byte;
  return EntryRead::None;
}

bool readEntry(const CDataAddress& address, EntryRead how, ULONGLONG& value) {
  if (how == EntryRead::Word) {
    WORD word = 0;
    if (!readWord(address, word)) return false;
    value = word;
  } else {
    BYTE byte = 0;
    if (!readByte(address, byte)) return false;
    value = byte;
  }
  return true;
}

// Through the SFR memory object; false when the target refused it (the target layer has
// reported it).
template <class Cell>
bool writeCell(const CDataAddress& address, Cell cell) {
  CSfrMemoryAccess* sfr = app().m_pSfrMem;
  if (!sfr || !delivered(sfr->Seek(address))) return false;
  if constexpr (std::is_same_v<Cell, CMemWord>)
    return delivered(sfr->WriteWord(cell));
  else
    return delivered(sfr->WriteByte(cell));
}

bool writable(WORD access) { return (access & (SFR_BYTE_WRITE | SFR_WORD_WRITE)) != 0; }

MacroSfrChange valueRefused() { return {"\r\n" + std::string(app().LoadResourceString(IDS_VALUE_OUT_OF_RANGE)), false}; }
const MacroSfrChange kNotAvailable{"\r\nN/A SFR", false};
const MacroSfrChange kReadOnly{"\r\nRead only SFR", true};

MacroSfrChange changeBit(const SfrBit& bit, ULONGLONG value) {
  if (!bit.byteNamed) return {};
  const WORD access = accessOf(bit.byte);
  if (access == 0) return kNotAvailable;
  if (!writable(access)) return kReadOnly;
  if (value > 1) return valueRefused();
  // The other seven bits are written back as read: without the read nothing is written.
  BYTE byte = 0;
  if (!readByte(bit.byte, byte)) return {"", false};
  const BYTE mask = static_cast<BYTE>(1u << bit.bit);
  byte = static_cast<BYTE>((byte & ~mask) | (value ? mask : 0));
  return {"", writeCell(bit.byte, CByteCell(byte, 0x20))};
}

MacroSfrChange changeEntries(const std::string& name, ULONGLONG value) {
  MacroSfrChange change;
  bool matched = false;
  const CSfrNameTable* table = g_pDclInfo ? g_pDclInfo->sfrNames.get() : nullptr;
  for (int i = 0; table && i < table->GetCount(); ++i) {
    const SfrNameEntry& entry = table->GetEntry(i);
    if (name != entry.name) continue;
    matched = true;
    const CDataAddress address(entry.address);
    const WORD access = accessOf(address);
    if (access == 0) {
      change.log += kNotAvailable.log;
      change.refresh = false;
      return change;
    }
    if (!writable(access)) {
      change.log += kReadOnly.log;
      continue;
    }
    if (entry.accessMark == kWidthWord && (access & SFR_WORD_WRITE)) {
      if (value > 0xFFFF) return {change.log + valueRefused().log, false};
      change.refresh = writeCell(address, CMemWord(static_cast<WORD>(value), 0x20));
      return change;
    }
    if (entry.accessMark == 0 && (access & SFR_BYTE_WRITE)) {
      if (value > 0xFF) return {change.log + valueRefused().log, false};
      change.refresh = writeCell(address, CByteCell(static_cast<BYTE>(value), 0x20));
      return change;
    }
  }
  if (!matched) change.log = "\r\nNot SFR";
  return change;
}

}  // namespace

MacroSfrChange ChangeMacroSfr(const char* rawName, ULONGLONG value) {
  const std::string name = upper(rawName);
  if (std::optional<SfrBit> bit = findBit(name)) return changeBit(*bit, value);
  return changeEntries(name, value);
}

bool DescribeMacroSfr(const char* rawName, std::string& text) {
  const std::string name = upper(rawName);
  text.clear();
  if (std::optional<SfrBit> bit = findBit(name)) {
    if (!bit->byteNamed) return true;
    const WORD access = accessOf(bit->byte);
    BYTE byte = 0;
    if (access == 0)
      text = "N/A";
    else if (!(access & (SFR_BYTE_READ | SFR_WORD_READ)))
      text = "Write Only";
    else
      text = readByte(bit->byte, byte) ? platform::format("%X", (byte >> bit->bit) & 1) : "-";
    return true;
  }
  const SfrNameEntry* entry = findEntry(name);
  if (!entry) return false;
  const CDataAddress address(entry->address);
  const WORD access = accessOf(address);
  const EntryRead how = entryRead(*entry, access);
  ULONGLONG value = 0;
  if (access == 0)
    text = "N/A";
  else if (!(access & (SFR_BYTE_READ | SFR_WORD_READ)))
    text = "Write Only";
  else if (how != EntryRead::None)
    text = readEntry(address, how, value) ? platform::format("%XH", static_cast<unsigned>(value)) : "-";
  return true;
}

int ReadMacroSfr(const char* rawName, ULONGLONG& value) {
  const std::string name = upper(rawName);
  value = 0;
  if (std::optional<SfrBit> bit = findBit(name)) {
    BYTE byte = 0;
    if (!(accessOf(bit->byte) & SFR_BYTE_READ) || !readByte(bit->byte, byte)) return 0;
    value = (byte >> bit->bit) & 1;
    return 1;
  }
  if (!app().m_DbgInfo.findFirstSymName(name.c_str(), kReservedDataSymbols, "*")) return 1;
  const SfrNameEntry* entry = findEntry(name);
  if (!entry) return 1;
  const CDataAddress address(entry->address);
  const WORD access = accessOf(address);
  if (!(access & (SFR_BYTE_READ | SFR_WORD_READ))) return 0;
  const EntryRead how = entryRead(*entry, access);
  if (how == EntryRead::None) return 1;
  return readEntry(address, how, value) ? 1 : 0;
}
