// What the three memory windows (code, data, physical segments 1 and higher) show,
// computed without a display: the row layout, the texts and colour keys of one row read
// through the memory object of the window's kind, the column header, the caret cell and
// where a point of the client area falls. The views only draw what this gives and turn
// input into its terms.
//
// A row is read cell by cell; a failed read (any status but 0, 1, 20 and 21, or a target
// of kind 5, 7 or 8 that lost its target system, which shows 7188) marks the window
// failed, and from then on every cell shows " **" without reading until the owner
// clears the mark at the next update. Colour keys are colour slots of the application
// (ColorSlot), or kWindowTextColor for an attribute the kind draws in the default colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/NqBaseApp.h"
#include "target/TargetAddress.h"

enum class MemoryKind { Code, Data, General };

// The system's window-text colour taken at program start.
constexpr int kWindowTextColor = -1;

struct MemoryLayout {
  int format = 0;  // 0 hex, 1 ASCII, 2 hex and ASCII
  int bytesPerRow = 8;
  bool reverse = false;
  int cellDigits = 2;

  // bytes per row << 8, OR 1 (hex), 2 (ASCII) or 4 (hex and ASCII).
  DWORD LayoutWord() const;
  int CharsPerLine() const;
  // Bytes per row and format from a layout word; a word without a format bit keeps the
  // format given.
  static MemoryLayout FromWord(DWORD word, int formatWithoutBit, bool reverse);
  // The display column of the cell at this distance from the row's first address.
  int ColumnOf(int index) const { return reverse ? bytesPerRow - 1 - index : index; }
};

struct MemoryCellText {
  std::string hex;    // " %02X" or " **"
  std::string ascii;  // one character, "." or "*"
  int color = kWindowTextColor;
};

struct MemoryRow {
  std::string address;
  int addressColor = kWindowTextColor;
  std::vector<MemoryCellText> cells;  // left to right as shown
  int asciiColor = kWindowTextColor;
};

// The memory object of the window's kind, seen as a stream of byte cells.
class CMemoryCellReader {
 public:
  virtual ~CMemoryCellReader() = default;
  // The status of the seek.
  virtual WORD Seek(DWORD linear) = 0;
  // The byte at the current address, which advances; the status.
  virtual WORD Read(CCodeByteCell& cell) = 0;
};

// A memory that is not there: every address lies outside the map.
class CNoMemoryReader : public CMemoryCellReader {
 public:
  WORD Seek(DWORD) override { return 20; }
  WORD Read(CCodeByteCell& cell) override {
    cell.m_dwAttribute = 1;
    return 20;
  }
};

// The readers over the application's memory objects.
class CCodeMemoryAccess;
class CDataMemoryAccess;
class CGeneralMemoryAccess;
std::unique_ptr<CMemoryCellReader> MakeCodeCellReader(CCodeMemoryAccess& memory);
std::unique_ptr<CMemoryCellReader> MakeDataCellReader(CDataMemoryAccess& memory);
std::unique_ptr<CMemoryCellReader> MakeGeneralCellReader(CGeneralMemoryAccess& memory);

// The colour slot of a map attribute in the window kind (its column of the colour table).
int AttributeColor(MemoryKind kind, DWORD attribute);

class CMemoryRowModel {
 public:
  CMemoryRowModel(MemoryKind kind, CNqBaseApp& app, CMemoryCellReader& reader);

  MemoryKind Kind() const { return m_kind; }
  MemoryLayout layout;
  BYTE segment = 1;         // physical segments: the segment shown
  bool readFailed = false;  // until the next update every cell is unreadable

  // Code and data: the highest linear address; physical segments: 0xFFFF.
  DWORD HighestAddress() const;
  int TotalRows() const { return static_cast<int>(HighestAddress() / layout.bytesPerRow) + 1; }
  // The linear address of a row's first cell.
  DWORD RowAddress(int row) const;

  // Row r as the window draws it, reading through the memory object.
  MemoryRow Row(int row);
  // The rows' formatting of the data and physical-segment documents: the hex text and
  // the ASCII text (which starts with a blank) of the row at first; 0 when a read failed.
  int GetLine(DWORD first, std::string& hex, std::string& ascii, bool failedBefore);

  // "Adrs " and the column labels, without the first skipChars characters.
  std::string HeaderText(int skipChars = 0) const;

  // The caret cell at a linear address: its texts ("**" and "*" when unreadable) and
  // its colour (the emphasis colour when highlighted), and its columns in characters.
  struct CaretCell {
    std::string hex, ascii;
    int color = kWindowTextColor;
    int row = 0;
    int hexChar = 0, asciiChar = 0;
  };
  CaretCell Caret(DWORD linear, bool highlight);

  // The cell under a double click at document x (characters of width w) and row y of
  // the client area: the linear address, or -1 when no hex cell is there.
  long long HexCellAt(int docX, int clientY, int charWidth, int lineHeight, int visibleRows, int firstRow) const;

  // Colour slots of the window kind.
  int AddressColor(DWORD rowAddress) const;
  int AsciiColor() const;
  int BackColor() const;
  int EmphasisColor() const;

 private:
  // Reads one cell: false when the read failed (the window is then marked failed).
  bool readCell(CCodeByteCell& cell, WORD status);
  MemoryCellText cellText(DWORD linear, const CCodeByteCell& cell) const;
  int areaColor(DWORD linear) const;
  MemoryRow codeRow(int row);
  MemoryRow lineRow(int row);

  MemoryKind m_kind;
  CNqBaseApp& m_app;
  CMemoryCellReader& m_reader;
};
