// Text selection in the code windows, by dragging and by double-clicking a word. A line is
// a row of character cells as the window draws them: a double-width character takes two
// cells (mark 1 for its first, 2 for its second), every other character one (mark 0).
// A selection never splits a double-width character; the disassembly window's lines are
// single-byte text, one cell a byte.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CellLine {
  std::string bytes;
  std::vector<int> mark;    // per cell
  std::vector<int> offset;  // per cell: the first byte of its character
  int Cells() const { return static_cast<int>(mark.size()); }
  int MarkAt(int cell) const { return cell >= 0 && cell < Cells() ? mark[static_cast<size_t>(cell)] : 0; }
  // The bytes of the characters of cells [first, first + count).
  std::string Text(int first, int count) const;
};

// One byte a cell.
CellLine PlainCellLine(const std::string& text);
// A character of a line: its first byte, its length in bytes and in cells (1 or 2).
struct CellChar {
  int offset;
  int bytes;
  int width;
};
CellLine MakeCellLine(const std::string& text, const std::vector<CellChar>& chars);
// The line with blanks after it, so that a drag can run past its end.
void AppendBlanks(CellLine& line, int count);

// A selected piece: its x in document pixels as if no column were scrolled out, and the
// bytes of the characters it covers.
struct CellSelection {
  int x = 0;
  std::string text;
};

// Where a left press starts a drag: at the press in the text, at the text column's start
// for a press up to 7 pixels left of it; nothing further left.
std::optional<int> DragAnchorX(int pressX, int textX);

// The geometry of a drag on the cursor line: the anchor's and the mouse's document x, the
// text column's x, the cell width and the cells scrolled out on the left.
struct DragPoints {
  int anchorX;
  int mouseX;
  int textX;
  int cellWidth;
  int firstColumn;
};

// The selection from the anchor to the mouse: whole characters from the anchor's
// character edge on; nothing when less than one character lies between. The text holds
// at most maxCells cells (0: no limit).
std::optional<CellSelection> DragSelection(const CellLine& line, const DragPoints& points, int maxCells);

// The word of letters, digits, "_", "$" and "?" around the cell; nothing on any other
// character, a double-width one included.
std::optional<CellSelection> PickWord(const CellLine& line, int cell, int textX, int cellWidth);
