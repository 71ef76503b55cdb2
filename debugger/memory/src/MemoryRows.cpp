/*
 * Builds what the memory windows draw: the address, hex and ASCII text and colours of a row, the
 * column header, the caret cell and the cell under the mouse. One adapter gives the three kinds of
 * memory a common reader, and CMemoryRowModel turns its cells into text according to the layout.
 * The first failed read sets readFailed, after which further rows show asterisks without reading
 * the target. The character columns used for drawing, caret and mouse must agree with one another.
 */
#include "memory/MemoryRows.h"

#include <cstdio>

#include "resources/VexoStrings.h"
#include "target/AddressRanges.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr UINT kStopBox = MB_SYSTEMMODAL | MB_ICONSTOP;
constexpr UINT kNoHelp = static_cast<UINT>(-1);

// Statuses that are no failure: success, the end of a range, outside the map.
bool readable(WORD status) { return status == TARGET_OK || (status & 0x0001) || (status & 0x0010); }

// Cells with these attributes have no value to show; the code and physical-segment windows print
// asterisks for them.
bool unusableCode(DWORD attribute) { return attribute == MAP_NA || attribute == MAP_CROM || attribute == MAP_TEST; }

std::string hexOf(BYTE value, const char* format) {
  char text[8];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Printable ASCII stands for itself and the rest becomes a dot: 0x41 gives "A", 0x0A gives ".".
std::string charOf(BYTE value) {
  return std::string(1, value >= 0x20 && value < 0x7F ? static_cast<char>(value) : '.');
}

// As wide as a normal cell, three characters of hex and one of ASCII, so the columns stay aligned
// and lineRow can cut the text at fixed places.
MemoryCellText unreadableCell() { return {" **", "*", kWindowTextColor}; }

// Fits an access class to the common reader interface. The address and cell types are parameters
// because data memory reads into CByteCell while the other two use CCodeByteCell.
template <class Memory, class Address, class Cell>
class CAccessReader : public CMemoryCellReader {
 public:
  explicit CAccessReader(Memory& memory) : m_memory(memory) {}
  WORD Seek(DWORD linear) override { return m_memory.Seek(Address(linear)).m_wStatus; }
  WORD Read(CCodeByteCell& cell) override {
    // The value and attribute travel through a cell of the memory's own type and back, so the
    // caller sees one cell type for every kind.
    Cell read(cell.m_nValue, cell.m_dwAttribute);
    const WORD status = m_memory.ReadByte(read).m_wStatus;
    cell.m_nValue = read.m_nValue;
    cell.m_dwAttribute = read.m_dwAttribute;
    return status;
  }

 private:
  // Held by reference and not owned: the access object must outlive the reader.
  Memory& m_memory;
};

}  // namespace

std::unique_ptr<CMemoryCellReader> MakeCodeCellReader(CCodeMemoryAccess& memory) {
  return std::make_unique<CAccessReader<CCodeMemoryAccess, CCodeAddress, CCodeByteCell>>(memory);
}
std::unique_ptr<CMemoryCellReader> MakeDataCellReader(CDataMemoryAccess& memory) {
  return std::make_unique<CAccessReader<CDataMemoryAccess, CDataAddress, CByteCell>>(memory);
}
std::unique_ptr<CMemoryCellReader> MakeGeneralCellReader(CGeneralMemoryAccess& memory) {
  return std::make_unique<CAccessReader<CGeneralMemoryAccess, CGeneralAddress, CCodeByteCell>>(memory);
}

// --- Layout.

DWORD MemoryLayout::LayoutWord() const {
  // Each format has its own bit in the low byte, and the width sits above it: 16 bytes per row in
  // format 2 gives 0x1004. The format indexes the table, so it must be 0, 1 or 2.
  static constexpr DWORD kFormatBits[3] = {1, 2, 4};
  return static_cast<DWORD>(bytesPerRow) << 8 | kFormatBits[format];
}

// Line width in characters for hex, ASCII or both. With 16 bytes per row and cellDigits 2 this
// gives 53, 22 and 71.
int MemoryLayout::CharsPerLine() const {
  const int n = bytesPerRow, d = cellDigits;
  switch (format) {
    case 0: return (d + 1) * n + 5;
    case 1: return (d / 2) * n + 6;
    default: return (d + 1 + d / 2) * n + 7;
  }
}

// The reverse of LayoutWord: 0x1004 gives 16 bytes and format 2. The byte order is not part of the
// word and comes separately. If several format bits are set, the lowest wins.
MemoryLayout MemoryLayout::FromWord(DWORD word, int formatWithoutBit, bool reverse) {
  MemoryLayout layout;
  layout.bytesPerRow = static_cast<int>(word >> 8 & 0xFF);
  layout.format = (word & 1) ? 0 : (word & 2) ? 1 : (word & 4) ? 2 : formatWithoutBit;
  layout.reverse = reverse;
  return layout;
}

// --- Colours.

int AttributeColor(MemoryKind kind, DWORD attribute) {
  // The three flags tell in which windows the attribute has a colour of its own.
  struct Entry {
    DWORD attribute;
    int slot;
    bool code, data, general;
  };
  static constexpr Entry kTable[] = {
      {MAP_NA, COLOR_SLOT_ColorDataCharNA, true, true, true},
      {MAP_SYSTEM_CODE, COLOR_SLOT_ColorDataCharSC, true, false, true},
      {MAP_USER_CODE, COLOR_SLOT_ColorDataCharUC, true, false, true},
      {MAP_SYSTEM_DATA, COLOR_SLOT_ColorDataCharSD, false, true, true},
      {MAP_USER_DATA, COLOR_SLOT_ColorDataCharUD, false, true, true},
      {MAP_SYSTEM_CODE_DATA, COLOR_SLOT_ColorDataCharSCD, false, false, true},
      {MAP_USER_CODE_DATA, COLOR_SLOT_ColorDataCharUCD, false, false, true},
      {MAP_SYSTEM_CODE_TABLE, COLOR_SLOT_ColorDataCharSCT, true, false, true},
      {MAP_USER_CODE_TABLE, COLOR_SLOT_ColorDataCharUCT, true, false, true},
      {MAP_CROM, COLOR_SLOT_ColorDataCharCROM, true, false, true},
      {MAP_MASK_OPTION, COLOR_SLOT_ColorDataCharMO, true, false, true},
      {MAP_TEST, COLOR_SLOT_ColorDataCharTEST, true, false, true},
      {MAP_SFR, COLOR_SLOT_ColorDataCharSFR, false, true, false},
      {MAP_ROM_WINDOW, COLOR_SLOT_ColorDataCharROMWIN, false, true, false},
  };
  for (const Entry& e : kTable) {
    if (e.attribute != attribute) continue;
    const bool shown = kind == MemoryKind::Code ? e.code : kind == MemoryKind::Data ? e.data : e.general;
    // An attribute that is known but not meant for this window gets the plain text colour: MAP_SFR
    // has its slot in the data window only.
    return shown ? e.slot : kWindowTextColor;
  }
  return kWindowTextColor;
}

// --- The model.

CMemoryRowModel::CMemoryRowModel(MemoryKind kind, CNqBaseApp& app, CMemoryCellReader& reader)
    : m_kind(kind), m_app(app), m_reader(reader) {
  // Data and General start with hex and ASCII side by side; Code keeps the layout's own default.
  if (kind != MemoryKind::Code) layout.format = 2;
}

DWORD CMemoryRowModel::HighestAddress() const {
  switch (m_kind) {
    case MemoryKind::Code: return DclLimits.codeEnd;
    case MemoryKind::Data: return DclLimits.dataEnd;
    // For General this is the highest offset within one segment, not a linear address.
    default: return 0xFFFF;
  }
}

// Rows count from address 0, or from the start of the segment for General: row 3 with 16 bytes in
// segment 2 begins at 0x20030.
DWORD CMemoryRowModel::RowAddress(int row) const {
  const DWORD offset = static_cast<DWORD>(row) * static_cast<DWORD>(layout.bytesPerRow);
  return m_kind == MemoryKind::General ? static_cast<DWORD>(segment) << 16 | offset : offset;
}

int CMemoryRowModel::AddressColor(DWORD rowAddress) const {
  switch (m_kind) {
    case MemoryKind::Code: return COLOR_SLOT_ColorCodeAdrChar;
    case MemoryKind::Data:
      // Rows that begin below the data area take the ASCII colour for their address.
      if (rowAddress < DclLimits.dataStart) return COLOR_SLOT_ColorDataAsciiChar;
      return layout.reverse ? COLOR_SLOT_ColorDataAdrRevChar : COLOR_SLOT_ColorDataAdrChar;
    default: return layout.reverse ? COLOR_SLOT_ColorGeneAdrRevChar : COLOR_SLOT_ColorGeneAdrChar;
  }
}

int CMemoryRowModel::AsciiColor() const {
  // Indexed by the value of MemoryKind, as are the tables in BackColor and EmphasisColor, so the
  // entries must keep the order Code, Data, General.
  static constexpr int kSlots[3] = {COLOR_SLOT_ColorCodeAsciiChar, COLOR_SLOT_ColorDataAsciiChar,
                                    COLOR_SLOT_ColorGeneAsciiChar};
  return kSlots[static_cast<int>(m_kind)];
}

int CMemoryRowModel::BackColor() const {
  static constexpr int kSlots[3] = {COLOR_SLOT_ColorCodeBack, COLOR_SLOT_ColorDataBack, COLOR_SLOT_ColorGeneBack};
  return kSlots[static_cast<int>(m_kind)];
}

int CMemoryRowModel::EmphasisColor() const {
  static constexpr int kSlots[3] = {COLOR_SLOT_ColorCodeEmphasis, COLOR_SLOT_ColorDataEmphasis,
                                    COLOR_SLOT_ColorGeneEmphasis};
  return kSlots[static_cast<int>(m_kind)];
}

// Judges a read that has already taken place. Either failure sets readFailed, which lasts beyond
// this row, so later rows do not repeat the attempt or the message box.
bool CMemoryRowModel::readCell(CCodeByteCell&, WORD status) {
  if (!readable(status)) {
    readFailed = true;
    return false;
  }
  const int kind = m_app.m_nIceType;
  // A read can report success although the target is gone, so for these types the disconnected
  // flag is tested as well.
  if ((kind == 5 || kind == 7 || kind == 8) && m_app.m_bTargetDisconnected) {
    m_app.ShowMessageId(IDS_TARGET_DISCONNECTED, kStopBox, kNoHelp);
    readFailed = true;
    return false;
  }
  return true;
}

int CMemoryRowModel::areaColor(DWORD linear) const {
  if (m_kind == MemoryKind::Data) {
    CDataAddress address(linear);
    // Called for its effect on the address: it fills in m_wKind, which selects the colour, and the
    // result itself is not needed. CheckGeneralArea below is used in the same way.
    m_app.IsDataRamArea(&address);
    return AttributeColor(m_kind, address.m_wKind);
  }
  CGeneralAddress address(linear);
  m_app.CheckGeneralArea(&address);
  return AttributeColor(m_kind, address.m_wKind);
}

// Decides by window whether a cell shows its value or asterisks. The colour returned is only the
// plain one; codeRow and lineRow replace it.
MemoryCellText CMemoryRowModel::cellText(DWORD linear, const CCodeByteCell& cell) const {
  const DWORD attribute = cell.m_dwAttribute;
  bool hidden = false;
  switch (m_kind) {
    case MemoryKind::Code: hidden = unusableCode(attribute); break;
    case MemoryKind::Data: {
      CDataAddress address(linear);
      m_app.IsDataRamArea(&address);
      if (address.m_wKind == MAP_ROM_WINDOW) {
        CCodeAddress code(linear);
        // Data addresses in the ROM window show code memory, so the same address must also lie in
        // a code area.
        hidden = !m_app.CheckCodeArea(&code) || attribute == MAP_NA;
      } else {
        // Special function registers show their value only when m_nIceType is 4.
        hidden = attribute == MAP_NA || (attribute == MAP_SFR && m_app.m_nIceType != 4) || linear > DclLimits.dataEnd;
      }
      break;
    }
    case MemoryKind::General: hidden = unusableCode(attribute) || linear > DclLimits.generalEnd; break;
  }
  if (hidden) return unreadableCell();
  return {hexOf(cell.m_nValue, " %02X"), charOf(cell.m_nValue), kWindowTextColor};
}

// Produces the hex and ASCII text of one row and returns 1, or 0 if the row could not be read. The
// ASCII text begins with a space, which lineRow steps over.
int CMemoryRowModel::GetLine(DWORD first, std::string& hex, std::string& ascii, bool failedBefore) {
  const int n = layout.bytesPerRow;
  hex.clear();
  ascii = " ";
  // After an earlier failure the row is filled with asterisks and the target is not touched.
  if (failedBefore) {
    for (int i = 0; i < n; ++i) hex += " **";
    ascii.append(static_cast<std::size_t>(n), '*');
    return 0;
  }
  std::vector<CCodeByteCell> cells(static_cast<std::size_t>(n), CCodeByteCell(0xFF, 0x20));
  bool failed = false;
  for (int i = 0; i < n && !failed; ++i) {
    const WORD seek = m_reader.Seek(first + static_cast<DWORD>(i));
    // A failed seek sets readFailed and stops the loop through the value of the assignment.
    // Otherwise Read fills the cell before readCell judges its status.
    failed = !readable(seek) ? (readFailed = true) : !readCell(cells[i], m_reader.Read(cells[i]));
  }
  for (int i = 0; i < n; ++i) {
    // Reversal happens only here, on output: with 16 bytes the first column shows cell 15, and its
    // address moves with it.
    const int index = layout.reverse ? n - 1 - i : i;
    CCodeByteCell cell = cells[static_cast<std::size_t>(index)];
    // One failed cell voids the whole row, since MAP_NA makes cellText hide the value in each
    // window.
    if (failed) cell.m_dwAttribute = MAP_NA;
    const MemoryCellText text = cellText(first + static_cast<DWORD>(index), cell);
    hex += text.hex;
    ascii += text.ascii;
  }
  return failed ? 0 : 1;
}

// Code colours every cell by its own attribute, the other two by memory area, hence two ways of
// building a row.
MemoryRow CMemoryRowModel::Row(int row) { return m_kind == MemoryKind::Code ? codeRow(row) : lineRow(row); }

MemoryRow CMemoryRowModel::codeRow(int row) {
  const int n = layout.bytesPerRow;
  const DWORD first = RowAddress(row);
  MemoryRow out;
  char text[16];
  std::snprintf(text, sizeof text, "%04X ", static_cast<unsigned>(first));
  out.address = text;
  out.addressColor = AddressColor(first);
  out.asciiColor = AsciiColor();
  std::vector<CCodeByteCell> cells(static_cast<std::size_t>(n), CCodeByteCell(0xFF, 0x20));
  if (!readFailed) {
    // One seek serves the whole row, as the reads that follow move on by themselves; GetLine seeks
    // for each byte instead.
    m_reader.Seek(first);
    for (int i = 0; i < n; ++i)
      if (!readCell(cells[i], m_reader.Read(cells[i]))) break;
  }
  for (CCodeByteCell& cell : cells) {
    // The flag may come from this row or an earlier one; in both cases the whole row turns to
    // asterisks.
    if (readFailed) cell.m_dwAttribute = MAP_NA;
    // The address can be 0 here because cellText does not use it for Code.
    MemoryCellText text = cellText(0, cell);
    text.color = AttributeColor(m_kind, cell.m_dwAttribute);
    out.cells.push_back(text);
  }
  return out;
}

MemoryRow CMemoryRowModel::lineRow(int row) {
  const int n = layout.bytesPerRow;
  const DWORD first = RowAddress(row);
  MemoryRow out;
  char text[16];
  // General shows only the offset within the segment: 0x20030 appears as 0030.
  std::snprintf(text, sizeof text, "%04X ", static_cast<unsigned>(first & (m_kind == MemoryKind::General ? 0xFFFF : ~0u)));
  out.address = text;
  out.addressColor = AddressColor(first);
  out.asciiColor = AsciiColor();
  std::string hex, ascii;
  if (GetLine(first, hex, ascii, readFailed) == 0) readFailed = true;
  // The area of the row's first address colours the row; the part from a 256-byte
  // boundary on takes the colour of the area there.
  const int firstColor = areaColor(first);
  const DWORD inPage = first % 256;
  int boundaryColor = firstColor;
  int boundary = n;  // distance of the boundary from the first cell
  // With 16 bytes from 0xF8 the sum is 264, so the boundary lies 8 cells in and the colour is
  // looked up again at 0x100. A row that ends exactly on the boundary needs no second colour.
  if (inPage + static_cast<DWORD>(n) > 256) {
    boundary = static_cast<int>(256 - inPage);
    boundaryColor = areaColor(first + static_cast<DWORD>(boundary));
  }
  for (int column = 0; column < n; ++column) {
    const int index = layout.reverse ? n - 1 - column : column;
    MemoryCellText cell;
    // Cuts the texts from GetLine apart again: three characters of hex for each cell, and one of
    // ASCII after the leading space.
    cell.hex = hex.substr(static_cast<std::size_t>(column) * 3, 3);
    cell.ascii = ascii.substr(static_cast<std::size_t>(column) + 1, 1);
    // The comparison uses the cell's place in memory, not its column, so the colour stays with the
    // address in reversed rows.
    cell.color = index >= boundary ? boundaryColor : firstColor;
    out.cells.push_back(cell);
  }
  return out;
}

// Builds the column header in step with the rows: "Adrs " is as wide as a four-digit address and
// its space. skipChars cuts off the part scrolled out on the left, and nothing remains if it
// covers the whole text.
std::string CMemoryRowModel::HeaderText(int skipChars) const {
  std::string text = "Adrs ";
  auto labels = [&] {
    for (int column = 0; column < layout.bytesPerRow; ++column) {
      const int label = layout.ColumnOf(column);
      char part[8];
      // Labels from 16 on have two digits and give up the space, so " +F" and "+10" are both three
      // characters wide, like a cell.
      std::snprintf(part, sizeof part, label < 16 ? " +%X" : "+%X", static_cast<unsigned>(label));
      text += part;
    }
  };
  switch (layout.format) {
    case 0: labels(); break;
    case 1: text += " ASCII"; break;
    default:
      labels();
      text += "  ASCII";
      break;
  }
  return skipChars <= 0 ? text : skipChars >= static_cast<int>(text.size()) ? std::string() : text.substr(static_cast<std::size_t>(skipChars));
}

// Finds the text, colour and position of the cell at one address. It reads the target again for
// that cell, provided the area checks allow it.
CMemoryRowModel::CaretCell CMemoryRowModel::Caret(DWORD linear, bool highlight) {
  CaretCell caret;
  DWORD attribute = MAP_NA;
  bool readableCell = false;
  switch (m_kind) {
    case MemoryKind::Code: {
      CCodeAddress code(linear);
      readableCell = m_app.CheckCodeArea(&code);
      attribute = code.m_wKind;
      break;
    }
    case MemoryKind::Data: {
      CDataAddress data(linear);
      const bool ram = m_app.IsDataRamArea(&data);
      attribute = data.m_wKind;
      CCodeAddress code(linear);
      // Within the ROM window the address must also be valid as code; elsewhere in RAM the code
      // check is not made.
      readableCell = !readFailed && ram && (attribute != MAP_ROM_WINDOW || m_app.CheckCodeArea(&code));
      break;
    }
    case MemoryKind::General: {
      CGeneralAddress general(linear);
      readableCell = !readFailed && m_app.CheckGeneralArea(&general);
      attribute = general.m_wKind;
      break;
    }
  }
  caret.hex = "**";
  caret.ascii = "*";
  if (readableCell) {
    CCodeByteCell cell(0xFF, 0x20);
    m_reader.Seek(linear);
    m_reader.Read(cell);
    caret.hex = hexOf(cell.m_nValue, "%02X");
    caret.ascii = charOf(cell.m_nValue);
  }
  caret.color = highlight ? EmphasisColor() : AttributeColor(m_kind, attribute);
  const int n = layout.bytesPerRow, d = layout.cellDigits;
  // Rows of the General window count within the segment, so the segment number is removed first.
  const DWORD a = m_kind == MemoryKind::General ? linear & 0xFFFF : linear;
  const int column = layout.ColumnOf(static_cast<int>(a % static_cast<DWORD>(n)));
  caret.row = static_cast<int>(a / static_cast<DWORD>(n));
  // Six characters come before the first hex digit: four of address, a space, and the cell's own
  // leading space. With 16 bytes and cellDigits 2, column 5 gives 5 * 3 + 6 = 21 here and 5 + 7 +
  // 48 = 60 for the ASCII side.
  caret.hexChar = column * (d + 1) + 6;
  caret.asciiChar = layout.format == 1 ? column * (d / 2) + 6 : column * (d / 2) + 7 + (d + 1) * n;
  return caret;
}

// Turns a mouse position into the linear address of the hex cell there, or -1 if there is none.
// docX includes the horizontal scroll and firstRow the vertical one.
long long CMemoryRowModel::HexCellAt(int docX, int clientY, int w, int lineHeight, int visibleRows,
                                     int firstRow) const {
  // The ASCII-only format has no hex cells to hit, and the sizes must be positive because they are
  // divisors below.
  if (layout.format == 1 || w <= 0 || lineHeight <= 0) return -1;
  const int c = (layout.cellDigits + 1) * w, n = layout.bytesPerRow;
  const bool general = m_kind == MemoryKind::General;
  // The physical-segment window finds its cell by the same columns as the other two.
  if (docX < 6 * w || docX >= 6 * w + c * n || clientY < 0 || clientY >= lineHeight * visibleRows) return -1;
  // With w at 8 and cellDigits 2 a cell is 24 pixels wide and the first starts at 48, so docX 100
  // falls in column 2.
  const int column = (docX - 6 * w) / c;
  const int row = clientY / lineHeight + firstRow;
  if (column < 0 || row < 0) return -1;
  // Computed in 64 bits, so an address cannot be mistaken for the -1 of a miss. ColumnOf turns the
  // column on screen into the byte's place in the row.
  const long long offset = static_cast<long long>(row) * n + layout.ColumnOf(column);
  return general ? (static_cast<long long>(segment) << 16) + offset : offset;
}
