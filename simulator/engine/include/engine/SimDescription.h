// The simulator description (".cs8"): an INI text that names the plug-ins and gives the
// core family, where the software interrupt vectors begin, the general memory wait, the coprocessor ID and the peripherals with their
// interrupt sources.
//
// Plug-ins lie in the program folder and are named by plain file names only: a name with
// a folder or ".." is refused, since the description is outside input and must not make
// the simulator load code from elsewhere. Names match without regard to case, and "X.dll"
// stands for "X.so" (or "libX.so"), as the debugger writes Windows-style names.
//
// Every fault is a message and leaves the key's default; a number in a form other than
// decimal digits or "0x" with hexadecimal digits is a fault, never read as 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PeripheralInterrupt {
  uint16_t vector = 0;
  uint16_t ieAddress = 0;
  uint16_t ieBit = 0;
  uint16_t irqAddress = 0;
  uint16_t irqBit = 0;
  std::string symbol;  // at most 31 characters
};

struct PeripheralDescription {
  std::string name;  // as written in the description
  std::string path;  // the file found in the program folder; empty when none is loaded
  uint16_t sfrStart = 0;
  std::vector<PeripheralInterrupt> interrupts;
};

struct SimDescription {
  bool found = false;            // the file exists and was read
  uint32_t family = 0;           // 0 J5, 1 W27
  uint32_t swiVectorStart = 0;   // the vector of SWI #n is the code word at this + 2n
  std::string memoryPath;        // full paths of the plug-ins found; empty when none
  std::string debugPath;
  std::string coproPath;
  uint32_t coproId = 0;
  uint32_t generalWaitCycles = 0;
  uint32_t peripheralCount = 0;  // PERIPHERAL_NUM as accepted
  std::vector<PeripheralDescription> peripherals;  // one per peripheral number, in order
  std::vector<std::string> errors;
};

// Reads the description file; plug-in names are looked up in `programFolder`.
SimDescription readSimDescription(const std::string& fileName, const std::string& programFolder);
// The same from the text of the file; `fileName` only labels the messages.
SimDescription parseSimDescription(std::string_view text, const std::string& fileName,
                                   const std::string& programFolder);
