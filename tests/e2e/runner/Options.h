// The runner's command line:
//   j5run PROGRAM.hex PROGRAM.map --chip FILE.cs8 [options]
//   --model small|large       the memory model (small)
//   --romwin FIRST,LAST       the ROM window, offsets in segment 0 (none: no window)
//   --stop NAME               also stop when pc reaches this public symbol (repeatable)
//   --limit CYCLES            stop after this many cycles at the latest (10000000)
//   --fill FIRST,LAST,BYTE    fill data memory with a byte before the run (repeatable)
//   --print NAME[:SIZE]       print SIZE bytes (1) at a public symbol (repeatable)
//   --frame OFFSET[:SIZE]     print SIZE bytes (1) of data memory at fp + OFFSET, fp as the
//                             stop left it (repeatable); OFFSET may start with "-" or "+"
//   --log FILE                write the simulator's cycle log (every instruction) to FILE
// Numbers are decimal, or hexadecimal after "0x".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace j5run {

struct Fill {
  uint32_t first = 0, last = 0;
  uint8_t value = 0;
};

struct Request {
  std::string name;
  uint32_t size = 1;
};

// Bytes of the frame that fp points into when the run stops.
struct FrameRequest {
  int32_t offset = 0;
  uint32_t size = 1;
};

struct Options {
  std::string hexFile, mapFile, chipFile;
  bool large = false;
  bool romWindow = false;
  uint32_t romFirst = 0, romLast = 0;
  std::vector<std::string> stops;
  uint64_t cycleLimit = 10000000;
  bool limitGiven = false;  // the run must stop at the limit's own cycle
  std::vector<Fill> fills;
  std::vector<Request> prints;
  std::vector<FrameRequest> framePrints;
  std::string logFile;
};

// The command form above, in two lines.
extern const char* const kUsage;

// Parses argv (without the program name); false with `error` set on a bad word.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

}  // namespace j5run
