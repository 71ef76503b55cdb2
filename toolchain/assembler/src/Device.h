// What the assembler knows of the target chip: the memory map, the SFR access rights,
// the permitted instructions and the coprocessor registers, as the device definition
// file gives them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kasmo {

struct MemoryRange {
  std::uint16_t startSeg = 0;
  std::uint32_t start = 0;
  std::uint16_t endSeg = 0;
  std::uint32_t end = 0;
};

struct RomWindowEntry {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t value = 0;
};

struct SfrAccessEntry {
  std::uint32_t attribute = 0;  // 8 word read, 4 word write, 2 byte read, 1 byte write, 0x20/0x10 "S"
  std::uint8_t readable = 0;
  std::uint8_t writable = 0;
};

// The range lists of the memory map.
enum RangeList : int {
  RL_Code,
  RL_Data,
  RL_NvRom,
  RL_NvRam,
  RL_ExtRom,
  RL_ExtRam,
  RL_ExtNv,
  RL_Count,
};

// The three groups whose range counts are limited to 255.
enum RangeGroup : int { RG_Program, RG_Data, RG_Extended, RG_Count };

inline RangeGroup groupOf(RangeList list) {
  switch (list) {
    case RL_Code:
    case RL_NvRom: return RG_Program;
    case RL_Data:
    case RL_NvRam: return RG_Data;
    default: return RG_Extended;
  }
}

struct Area {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool present() const { return start != end; }
  bool contains(std::uint32_t offset) const { return present() && start <= offset && offset <= end; }
};

struct DeviceMemoryMap {
  std::string core;
  int coreIndex = -1;
  std::string target = "STANDARD";
  std::uint32_t romLow = 0, romHigh = 0;
  std::uint32_t ramLow = 0, ramHigh = 0xFFFF;
  std::uint32_t codeSegments = 16;
  std::uint32_t dataSegments = 256;
  Area swiVector;
  Area sfr;
  Area internalRam;
  std::array<std::vector<MemoryRange>, RL_Count> ranges;
  std::array<std::uint8_t, RG_Count> groupCounts{};
  std::vector<RomWindowEntry> romWindows;
  std::vector<SfrAccessEntry> sfrAccess;  // empty: no access table
  bool hasAccessTable = false;
};

constexpr int kCoprocessorRegisterCount = 30;

enum class CoprocessorState { None, All, Listed };

struct DeviceState {
  bool loaded = false;
  DeviceMemoryMap map;
  bool dsrProhibited = false;   // NOFAR: data-segment register access is an error
  CoprocessorState coprocessor = CoprocessorState::None;
  std::array<bool, kCoprocessorRegisterCount> coprocessorAvailable{};
  bool coreSeen = false;
  bool revisionSeen = false;
  std::string deviceName;
};

}  // namespace kasmo
