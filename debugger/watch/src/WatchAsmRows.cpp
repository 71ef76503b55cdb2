// The rows of assembler-mode items: numbers and program symbols as memory runs, device
// symbols (SFRs and SFR bits), registers, and memory addressed through a register.
#include <algorithm>
#include <vector>

#include "platform/Text.h"
#include "watch/WatchRegisters.h"
#include "watch/WatchRowBuilder.h"
#include "watch/WatchRowTexts.h"
#include "watch/WatchValueText.h"

namespace {

constexpr int kBit = 3, kTbit = 10, kNvbit = 12, kNumber = 6, kData = 2;
constexpr int kRegister = 14, kRegisterOffset = 15, kRegisterBit = 16, kFpOffset = 17, kBpOffset = 18, kEaIndirect = 19;
// Upper limit for the cells of one row; the reads below are cut to it so they can't run past the
// buffer.
constexpr std::size_t kRunCells = 1024;

// A seek or read that delivered: 0, or bit 0 (end of the range).
bool delivered(WORD status) { return status == 0 || (status & 0x01); }
// A status that is no error of the link: 0, bit 0 or bit 4 (outside the usable map).
bool noLinkError(WORD status) { return status == 0 || (status & 0x11); }

WatchMemory memoryOf(DWORD address, DWORD attribute) {
  // From 0x10000 up the address alone decides, and the attribute has no say.
  if (address >= 0x10000) return WatchMemory::General;
  return attribute == 0 ? WatchMemory::Code : WatchMemory::Data;
}

CString notAvailable(DWORD address) {
  return address >= 0x10000 ? platform::format("N/A (%06XH)", address) : platform::format("N/A (%04XH)", address);
}

CString byteText(unsigned value, DWORD radix) { return WatchWidthText(value, 8, radix); }

// The units a memory row shows: an item read from a file may ask for more than the add
// dialog takes, which would run the value past the bytes read.
DWORD shownUnits(const CWatchItemNode& item) { return std::min(item.m_nDisplayBytes, kMostDisplayBytes); }

const char* const kPswFlags[] = {"ELEVEL", "HC", "MIE", "OV", "S", "Z", "C"};
// The flag's value in the PSW: ELEVEL is bits 1-0, the others one bit each from bit 2.
unsigned flagValue(std::uint64_t psw, int flag) {
  // Flag n above 0 sits in bit n + 1, so the order of the names matters. A PSW of 0x82 gives
  // ELEVEL 2 and C 1, and the other flags 0.
  return flag == 0 ? static_cast<unsigned>(psw & 3) : static_cast<unsigned>((psw >> (flag + 1)) & 1);
}

}  // namespace

// Returns how many cells were filled, which may be fewer than asked, or -1 when the seek met a
// link error. The cell whose read ended the run is counted too. A seek that already reports the
// end of the range gives 0, and the caller must provide room for count cells.
int CWatchRowBuilder::readRun(WatchMemory memory, DWORD address, int count, CCodeByteCell* cells) {
  WORD status = m_sources.Seek(memory, address);
  if (!noLinkError(status)) return -1;
  int read = 0;
  while (read < count && (status == 0 || (status & 0x10))) status = m_sources.ReadByte(memory, &cells[read++]);
  return read;
}

void CWatchRowBuilder::buildAsmRow(CWatchItemNode& item, CWatchRow* row, BOOL keep, const Frame& f) {
  switch (item.m_result.resultClass) {
    case WATCH_NUMBER:
    case WATCH_ASM_SYMBOL: buildMemoryView(item, row, f); break;
    case WATCH_DEVICE_SYMBOL: buildDeviceSymbol(item, row, f); break;
    default: buildRegister(item, row, keep, f); break;
  }
}

void CWatchRowBuilder::buildMemoryView(CWatchItemNode& item, CWatchRow* row, const Frame& f) {
  auto& t = row->texts;
  const watchResult& r = item.m_result;
  // A number carries its address in value, a symbol in address. For bit items this start counts
  // bits.
  const std::uint64_t start = r.resultClass == WATCH_NUMBER ? r.value : r.address;
  const bool bits = r.type == kBit || r.type == kTbit || r.type == kNvbit || item.m_nDataSize >= 3;
  int unitSize = static_cast<int>(item.m_nDataSize);
  DWORD address = static_cast<DWORD>(start);
  int bytes = static_cast<int>(shownUnits(item));
  if (bits) {
    // Written into the item itself, so the bit radix outlasts this row.
    item.m_nRadix = WATCH_BITS;
    // Taken off unsigned: a file may give any size, and a size the dialog does not give
    // shows nothing.
    unitSize = static_cast<int>(item.m_nDataSize - 3);
    // Start 83 is bit 3 of byte 10. One byte more than the count is read, so that bits starting in
    // the middle of a byte still have their data.
    address = static_cast<DWORD>(start / 8);
    bytes += 1;
  } else if (unitSize == 1) {
    // Words are read from an even address, so 0x1235 reads from 0x1234. Each unit then takes two
    // bytes.
    address &= ~1u;
    bytes *= 2;
  } else if (unitSize == 2) {
    bytes *= 4;
  }
  // A symbol that is just a number has no memory behind it, so its value text ends the row before
  // anything is read.
  if (r.resultClass == WATCH_ASM_SYMBOL && r.type == kNumber) {
    t[WATCH_COL_VALUE] = f.radixText;
    return;
  }
  if (item.m_nAddressAttr == 0) t[WATCH_COL_MEMORY] = "ROM";
  else if (item.m_nAddressAttr == 1) t[WATCH_COL_MEMORY] = "RAM";
  std::vector<CCodeByteCell> cells(kRunCells);
  const int read = readRun(memoryOf(address, item.m_nAddressAttr), address,
                           std::min<int>(bytes, static_cast<int>(kRunCells)), cells.data());
  // Negative means a link error and shows the address as not available. A short run is no error
  // and shows the units that did arrive.
  if (read < 0) {
    t[WATCH_COL_VALUE] = notAvailable(address);
    return;
  }
  const int unitBytes = unitSize == 1 ? 2 : unitSize == 2 ? 4 : 1;
  // An incomplete last unit is dropped: 7 bytes read as words give 3. Bit items use the requested
  // count, since their units are not whole bytes.
  const int count = bits ? static_cast<int>(shownUnits(item)) : read / unitBytes;
  CString addressText = f.addressText;
  if (bits) addressText = WatchBitAddressText(address, static_cast<DWORD>(start % 8));
  t[WATCH_COL_VALUE] = FormatMemoryValue(static_cast<DWORD>(start), cells.data(), unitSize, count, item.m_bReverse,
                                         item.m_nRadix);
  // The address column is filled for symbols; for a plain number the expression is already the
  // address.
  if (r.resultClass == WATCH_ASM_SYMBOL) t[WATCH_COL_ADDRESS] = addressText;
}

void CWatchRowBuilder::buildDeviceSymbol(CWatchItemNode& item, CWatchRow* row, const Frame& f) {
  auto& t = row->texts;
  const watchResult& r = item.m_result;
  const DWORD address = static_cast<DWORD>(r.address);
  auto readSfr = [&](DWORD at, CCodeByteCell* cell) {
    // Seeks before each read, so callers may ask for addresses in any order. A failure of either
    // step gives false, and the callers then show a dash.
    return delivered(m_sources.Seek(WatchMemory::Sfr, at)) && delivered(m_sources.ReadByte(WatchMemory::Sfr, cell));
  };
  // Device symbols that are neither data nor bit are read from code memory as a run, two bytes for
  // each unit.
  if (r.type != kData && r.type != kBit) {
    t[WATCH_COL_ADDRESS] = f.addressText;
    std::vector<CCodeByteCell> cells(kRunCells);
    if (!delivered(m_sources.Seek(WatchMemory::Code, address))) {
      t[WATCH_COL_VALUE] = notAvailable(address);
      return;
    }
    const int bytes = std::min<int>(2 * static_cast<int>(shownUnits(item)), static_cast<int>(kRunCells));
    for (int i = 0; i < bytes; ++i)
      if (m_sources.ReadByte(WatchMemory::Code, &cells[i]) != 0) break;
    t[WATCH_COL_MEMORY] = "ROM";
    t[WATCH_COL_VALUE] = FormatMemoryValue(address, cells.data(), static_cast<int>(item.m_nDataSize),
                                           static_cast<std::int32_t>(shownUnits(item)), item.m_bReverse,
                                           item.m_nRadix);
    return;
  }
  std::uint64_t bitAddress = 0;
  // Asked before the access check, so a named bit shows its own value and not its register's. Bit
  // address 83 reads byte 10 and shifts it by 3.
  if (m_sources.FindBitSymbol(item.m_strExpression, &bitAddress)) {
    CCodeByteCell cell;
    const bool ok = readSfr(static_cast<DWORD>(bitAddress / 8), &cell);
    t[WATCH_COL_VALUE] = ok ? platform::format("%d", (cell.m_nValue >> (bitAddress % 8)) & 1) : std::string("-");
    // All ones stands for no radix; the dialog's FillFrom turns it into -1.
    item.m_nRadix = 0xFFFFFFFF;
    return;
  }
  WORD access = 0;
  if (!m_sources.SfrAccess(address, &access) || access == 0) {
    t[WATCH_COL_VALUE] = "-";
    return;
  }
  // Neither word read (0x40) nor byte read (0x04) is allowed, so the register is not touched and
  // the row says so.
  if (!(access & 0x44)) {
    t[WATCH_COL_VALUE] = "Write Only";
    return;
  }
  CCodeByteCell first, second;
  if (!readSfr(address, &first)) {
    t[WATCH_COL_VALUE] = "-";
    return;
  }
  CString text;
  if (item.m_nDataSize == 1) {
    if (!readSfr(address + 1, &second)) {
      t[WATCH_COL_VALUE] = "-";
      return;
    }
    // The byte at the lower address is the low one: 0x34 followed by 0x12 shows 0x1234.
    text = WatchWidthText(first.m_nValue + 256u * second.m_nValue, 16, item.m_nRadix);
  } else {
    text = byteText(first.m_nValue, item.m_nRadix);
  }
  DWORD areaFirst = 0, areaLast = 0;
  if (item.m_nDisplayBytes > 1 && m_sources.SfrArea(item.m_strExpression, 0, false, &areaFirst, &areaLast)) {
    // The last address belongs to the area, hence the + 1: 0x20 to 0x23 is 4 bytes, and a request
    // for 8 is cut to 4.
    const DWORD n = std::min<DWORD>(areaLast - areaFirst + 1, shownUnits(item));
    text = "";
    for (DWORD i = 0; i < n; ++i) {
      CCodeByteCell cell;
      // The list replaces the single value and goes byte by byte, even for a word item. A byte
      // that can't be read leaves a dash, so the ones after it keep their places.
      text += readSfr(address + i, &cell) ? byteText(cell.m_nValue, item.m_nRadix) + " " : CString("- ");
    }
  }
  t[WATCH_COL_VALUE] = text;
}

void CWatchRowBuilder::buildRegister(CWatchItemNode& item, CWatchRow* row, BOOL keep, const Frame& f) {
  auto& t = row->texts;
  const int kind = item.m_result.type;
  if (kind == kRegister) {
    // Refreshes the item's result first; the width, the value and the flags below are all taken
    // from it.
    ReadRegisterVariable(item);
    const watchResult& r = item.m_result;
    const int bits = WatchRegisterWidth(r.reg);
    // A width of 0 means that the register has no width to format by, and the text prepared by the
    // caller is shown.
    t[WATCH_COL_VALUE] = bits ? WatchWidthText(r.value, bits, item.m_nRadix) : f.radixText;
    // Register 7 is the PSW, whose flags become child rows. With keep set the method stops here,
    // so a refresh does not insert the children again.
    if (r.reg != 7 || keep) return;
    const std::uint64_t psw = r.value;
    for (int flag = 0; flag < 7; ++flag) {
      watchResult flagResult;
      // A flag name that the evaluator doesn't know is left out, and the remaining flags still get
      // their rows.
      if (!m_sources.Evaluate(kPswFlags[flag], m_sources.ProgramCounter(), EXP_MODE_ASM, &flagResult)) continue;
      CWatchRow* child = m_tree.InsertRow(kPswFlags[flag], row);
      // The flag comes from the PSW value already read, so parent and children show the same
      // moment.
      child->texts[WATCH_COL_VALUE] = platform::format("%XH", flagValue(psw, flag));
      child->item = std::make_unique<CWatchItemNode>(kPswFlags[flag], &flagResult, item.m_nAddressAttr, item.m_nDataSize,
                                                     item.m_nDisplayBytes, item.m_nRadix, item.m_bReverse,
                                                     item.m_nExpMode);
    }
    return;
  }
  // Types 15 to 19 are memory reached through a register, except 16, which is a bit of the
  // register itself and shows its value directly.
  if (kind >= kRegisterOffset && kind <= kEaIndirect && kind != kRegisterBit) {
    buildRegisterMemory(item, row, f);
    return;
  }
  t[WATCH_COL_VALUE] = kind == kRegisterBit ? platform::format("%d", static_cast<int>(item.m_result.value))
                                            : f.radixText.str();
}

void CWatchRowBuilder::buildRegisterMemory(CWatchItemNode& item, CWatchRow* row, const Frame& f) {
  auto& t = row->texts;
  const watchResult& r = item.m_result;
  const int kind = r.type;
  DWORD address = static_cast<DWORD>(r.address);
  if (kind == kFpOffset || kind == kBpOffset) {
    WORD base = 0;
    // If the base can't be read the row stays as it is, with no address and no value.
    if (!(kind == kFpOffset ? m_sources.ReadFP(&base) : m_sources.ReadBP(&base))) return;
    // The low 6 bits are a signed displacement from -32 to 31: 0x3F gives 63 - 64 = -1 and 0x20
    // gives -32.
    const int d = static_cast<int>(r.value & 0x3F) - ((r.value & 0x20) ? 0x40 : 0);
    // The sum wraps within 16 bits, so base 0 with displacement -1 reads 0xFFFF.
    address = static_cast<DWORD>((base + d) & 0xFFFF);
  } else if (kind == kEaIndirect) {
    WORD ea = 0;
    if (!m_sources.ReadEA(&ea)) return;
    address = ea;
  }
  WatchMemory memory = WatchMemory::Data;
  if (kind == kRegisterOffset) {
    // The attribute is used for this kind alone, and a value above 1 names no memory to read.
    if (item.m_nAddressAttr > 1) return;
    memory = memoryOf(address, item.m_nAddressAttr);
    t[WATCH_COL_MEMORY] = item.m_nAddressAttr == 0 ? "ROM" : "RAM";
  } else {
    memory = memoryOf(address, 1);
    t[WATCH_COL_MEMORY] = "RAM";
  }
  // Address and value are written after the seek has delivered; without it the memory column
  // stands alone.
  if (!delivered(m_sources.Seek(memory, address))) return;
  CString value = f.radixText;
  // Byte and word are read here. A larger size reads nothing and keeps the prepared text.
  if (item.m_nDataSize <= 1) {
    CCodeByteCell low, high;
    m_sources.ReadByte(memory, &low);
    if (item.m_nDataSize == 0) value = byteText(low.m_nValue, item.m_nRadix);
    else m_sources.ReadByte(memory, &high), value = WatchWidthText(low.m_nValue + 256u * high.m_nValue, 16, item.m_nRadix);
  }
  t[WATCH_COL_ADDRESS] = WatchAddressText(address);
  t[WATCH_COL_VALUE] = value;
}
