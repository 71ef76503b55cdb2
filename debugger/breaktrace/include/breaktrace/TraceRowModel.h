// What the trace window draws for one record: text runs at character cells with their
// colour keys. Columns whose text differs from the same column of the row above are
// marked; the program counter never is. On the simulator the probe column shows "**".
#pragma once

#include <string>
#include <vector>

enum class TraceColour { Location, Text, Change, Source };

struct TraceRun {
  int cell;
  std::string text;
  TraceColour colour;
  friend bool operator==(const TraceRun&, const TraceRun&) = default;
};

struct TraceRowInput {
  std::string location;  // " %06d" of the index
  std::string row;       // the fixed columns, "Interrupt cycle" or empty
  bool interrupt = false;
  std::string source;    // the last column's text
  bool w27 = false;
  bool simulator = false;
  int blanks = 0;        // the client width in cells, appended to the source text
  int sourceColumn = 48;
};

struct TraceRowPaint {
  std::vector<TraceRun> runs;
  bool underlined = true;  // the pixel row under it is drawn (the cursor or the background)
};

// The runs of the row; *previous is the row text above on entry and this row's on return
// (empty after an interrupt cycle, so that the next row is drawn whole).
TraceRowPaint TraceRowRuns(const TraceRowInput& input, std::string* previous);
