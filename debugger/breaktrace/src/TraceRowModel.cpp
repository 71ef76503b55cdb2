#include "breaktrace/TraceRowModel.h"

namespace {

struct Column {
  std::size_t position, length;
  int cell;
};

// PSW, RAM address, data and probe, by the core's cut positions.
void columnsOf(bool w27, Column out[4]) {
  out[0] = {8, 12, 16};
  out[1] = w27 ? Column{20, 8, 28} : Column{20, 9, 28};
  out[2] = w27 ? Column{28, 6, 36} : Column{29, 5, 37};
  out[3] = {34, 3, 42};
}

// A column missing because the text is too short is empty.
std::string cut(const std::string& text, const Column& c) {
  return text.size() >= c.position + c.length ? text.substr(c.position, c.length) : std::string();
}

}  // namespace

TraceRowPaint TraceRowRuns(const TraceRowInput& in, std::string* previous) {
  TraceRowPaint paint;
  paint.runs.push_back({0, in.location + " ", TraceColour::Location});
  if (in.interrupt) {
    paint.runs.push_back({8, in.row, TraceColour::Text});
    paint.underlined = false;
    previous->clear();
    return paint;
  }
  std::string row = in.row;
  if (in.simulator && row.size() >= 3 && row.compare(row.size() - 3, 3, "00 ") == 0) row.replace(row.size() - 3, 3, "** ");
  if (previous->empty() || row.empty()) {
    paint.runs.push_back({8, row + "     ", TraceColour::Text});
  } else {
    paint.runs.push_back({8, row.substr(0, 8), TraceColour::Text});
    Column columns[4];
    columnsOf(in.w27, columns);
    for (int i = 0; i < 4; ++i) {
      const std::string text = cut(row, columns[i]);
      if (i == 3 && in.simulator) {
        paint.runs.push_back({columns[i].cell, "**     ", TraceColour::Text});
        continue;
      }
      const bool changed = text != cut(*previous, columns[i]);
      paint.runs.push_back(
          {columns[i].cell, i == 3 ? text + "     " : text, changed ? TraceColour::Change : TraceColour::Text});
    }
  }
  paint.runs.push_back({in.sourceColumn, in.source + std::string(static_cast<std::size_t>(in.blanks), ' '),
                        TraceColour::Source});
  *previous = row;
  return paint;
}
