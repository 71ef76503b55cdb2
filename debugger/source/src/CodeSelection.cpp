/*
 * Turns mouse positions in a line of text into a selection or a picked word, where a character may
 * take one or two cells. A CellLine gives each cell a byte offset and a mark: 0 for a single cell,
 * 1 and 2 for the halves of a double-width character. DragSelection and PickWord work in cells and
 * use Text() to get the bytes.
 */
#include "source/CodeSelection.h"

#include <algorithm>

namespace {

bool isWordByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c == '?';
}

// A one-byte character of a word.
bool isWordCell(const CellLine& line, int cell) {
  if (cell < 0 || cell >= line.Cells() || line.MarkAt(cell) != 0) return false;
  const size_t at = static_cast<size_t>(line.offset[static_cast<size_t>(cell)]);
  // A character in one cell may still have several bytes, so its length is taken from the offset
  // of the next cell, or from the end of the bytes for the last one.
  const size_t next = cell + 1 < line.Cells() ? static_cast<size_t>(line.offset[static_cast<size_t>(cell + 1)])
                                              : line.bytes.size();
  return next == at + 1 && isWordByte(static_cast<unsigned char>(line.bytes[at]));
}

}  // namespace

// The range is cut to the line, so a count that reaches too far is harmless. A negative first
// becomes 0 without shortening the count.
std::string CellLine::Text(int first, int count) const {
  first = std::max(first, 0);
  const int last = std::min(first + count, Cells());
  if (first >= last) return {};
  const size_t from = static_cast<size_t>(offset[static_cast<size_t>(first)]);
  const size_t to = last < Cells() ? static_cast<size_t>(offset[static_cast<size_t>(last)]) : bytes.size();
  return bytes.substr(from, to - from);
}

CellLine PlainCellLine(const std::string& text) {
  CellLine line;
  line.bytes = text;
  line.mark.assign(text.size(), 0);
  for (size_t i = 0; i < text.size(); ++i) line.offset.push_back(static_cast<int>(i));
  return line;
}

// Both cells of a double-width character carry its one offset: a two-byte character followed by
// "a" gives the offsets 0, 0, 2 and the marks 1, 2, 0.
CellLine MakeCellLine(const std::string& text, const std::vector<CellChar>& chars) {
  CellLine line;
  line.bytes = text;
  for (const CellChar& c : chars) {
    for (int k = 0; k < c.width; ++k) {
      line.mark.push_back(c.width == 2 ? k + 1 : 0);
      line.offset.push_back(c.offset);
    }
  }
  return line;
}

void AppendBlanks(CellLine& line, int count) {
  for (int i = 0; i < count; ++i) {
    line.offset.push_back(static_cast<int>(line.bytes.size()));
    line.mark.push_back(0);
    line.bytes += ' ';
  }
}

// A press slightly left of the text counts as its start. With textX 20, a press at 13 gives 20 and
// one at 12 gives nothing.
std::optional<int> DragAnchorX(int pressX, int textX) {
  constexpr int kLeadPixels = 7;
  if (pressX >= textX) return pressX;
  if (pressX >= textX - kLeadPixels) return textX;
  return std::nullopt;
}

std::optional<CellSelection> DragSelection(const CellLine& line, const DragPoints& p, int maxCells) {
  const int cx = p.cellWidth, x0 = p.textX, c = p.firstColumn;
  // k0 counts cells from the left edge of the visible text; adding the first visible column c
  // gives the cell in the line.
  const int k0 = (p.anchorX - x0) / cx;
  const int anchorMark = line.MarkAt(k0 + c);
  const bool onEdge = (p.anchorX - x0) % cx == 0;
  int first = 0, count = 0;
  CellSelection selection;
  if (p.mouseX > p.anchorX) {
    // The anchor rounded up to a character edge, past a double-width character it cuts.
    int s = 0;
    if (anchorMark == 1) s = (k0 + 2) * cx + x0;
    else if (onEdge) s = anchorMark == 2 ? p.anchorX + cx : p.anchorX;
    else s = (k0 + 1) * cx + x0;
    // Only cells passed completely count. With 8-pixel cells, textX 0 and single-width text, an
    // anchor at 20 rounds up to 24, and a mouse at 50 gives 26 / 8 = 3 cells.
    count = (p.mouseX - s) / cx;
    if (count <= 0) return std::nullopt;
    selection.x = c * cx + s;
    first = (s - x0) / cx + c;
    count = std::min(count, line.Cells() - first);
    // A last cell that is only the first half of a double-width character is left out.
    if (first + count < line.Cells() && line.MarkAt(first + count - 1) == 1) --count;
  } else {
    // The anchor rounded down, before a double-width character it cuts.
    const int e = anchorMark == 2 ? (k0 - 1) * cx + x0 : k0 * cx + x0;
    if (e == x0) return std::nullopt;
    // The mouse is held at the start of the text. In the same layout an anchor at 20 rounds down
    // to 16, and a mouse at 3 gives 13 / 8 = 1 cell.
    count = (e - std::max(p.mouseX, x0)) / cx;
    if (count <= 0) return std::nullopt;
    selection.x = e - count * cx + c * cx;
    first = (selection.x - x0) / cx;
    // A selection cannot begin with the second half of a character, so it starts one cell later
    // and is one cell shorter.
    if (line.MarkAt(first) == 2) {
      ++first;
      selection.x = first * cx + x0;
      --count;
    }
  }
  if (maxCells > 0) count = std::min(count, maxCells);
  selection.text = line.Text(first, count);
  if (selection.text.empty()) return std::nullopt;
  return selection;
}

// Grows from the cell in both directions; isWordCell refuses cells outside the line, which ends
// the loops at its edges. In "a+bc1", cell 3 gives "bc1", with x two cells right of textX.
std::optional<CellSelection> PickWord(const CellLine& line, int cell, int textX, int cellWidth) {
  if (!isWordCell(line, cell)) return std::nullopt;
  int first = cell, last = cell;
  while (isWordCell(line, first - 1)) --first;
  while (isWordCell(line, last + 1)) ++last;
  return CellSelection{cellWidth * first + textX, line.Text(first, last - first + 1)};
}
