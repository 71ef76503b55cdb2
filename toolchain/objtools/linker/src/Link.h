// The state of one link: the settings the command line filled, the file names, the
// symbol table and module list of pass 1, the memory description, the outputs and the
// message counters. One Link is made fresh for every run, so nothing leaks between runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "Memdesc.h"
#include "Symtab.h"
#include "platform/ReplacingFile.h"

namespace trel {

// Thrown to end the run; the driver catches it, cleans up and exits with the status.
struct RunStop {
  int status;
};

enum ExitStatus {
  kExitSuccess = 0,
  kExitWarnings = 1,
  kExitErrors = 2,
  kExitFatal = 3,
  kExitCommand = 4,
  kExitInternal = 5,
};

// Option flags, one bit each.
enum OptionFlag : std::uint32_t {
  OPT_D = 1u << 0,
  OPT_SD = 1u << 1,
  OPT_S = 1u << 2,
  OPT_STACK = 1u << 3,
  OPT_CC = 1u << 4,
  OPT_PDIF = 1u << 5,
  OPT_LA = 1u << 6,
  OPT_A = 1u << 7,
  OPT_ORDER = 1u << 8,
  OPT_NFP = 1u << 9,
  OPT_NXI = 1u << 10,
  OPT_TFAR = 1u << 11,
  OPT_EXC = 1u << 12,
  OPT_ROMWIN = 1u << 13,
  OPT_NODEFREC = 1u << 14,
  OPT_Z = 1u << 15,
  OPT_CP = 1u << 16,
};

enum class InputKind : std::uint8_t {
  Object = 1,
  Output = 2,
  Map = 3,
  InputLibrary = 4,   // all its modules, or those named after it
  SearchLibrary = 5,
  ModuleName = 6,     // of the InputLibrary just before it
  LibraryFolder = 7,
};

struct InputName {
  InputKind kind;
  std::string name;  // as typed
};

// A located-segment or communal control: /CODE ... /TABLE, /CCOM ... /TCOM.
struct LocatedSegment {
  std::uint8_t controlType = 0;  // segment type; bit 3 for the communal controls
  bool at = false;
  std::uint8_t segment = 0;
  std::uint32_t address = 0;  // bit address for BIT and NVBIT
  std::string name;
};

struct OrderEntry {
  std::uint16_t key;
  std::string name;
};

struct CombineEntry {
  std::uint16_t position;  // 0 starts a group
  std::string name;
};

struct OverlaySegment {
  std::uint16_t position;
  std::uint16_t area;
  std::uint16_t unit;
  std::string name;
};

struct OverlayArea {
  std::string name;
  std::uint8_t startSegment = 0;
  std::uint16_t start = 0;
  std::uint8_t endSegment = 0;
  std::uint16_t end = 0;
  std::vector<OverlaySegment> segments;
};

struct LinkSettings {
  std::uint32_t flags = 0;
  std::uint16_t stackSize = 0;
  std::uint16_t romWinStart = 0;
  std::uint16_t romWinEnd = 0;
  std::string ablName;  // from /A(...)
  std::vector<InputName> inputs;
  std::vector<std::string> responseFiles;  // read for the command; no output may replace them
  std::vector<LocatedSegment> located;
  std::vector<OrderEntry> order;
  std::vector<CombineEntry> combine;
  std::vector<OverlayArea> overlays;
  // Areas of /ROM, /RAM, /NVRAM and /NVRAMP.
  RangeList program;
  RangeList data;
  RangeList above;
  bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
};

// What the messages print about the place they concern.
struct MessageContext {
  std::string name;
  std::uint32_t offset = 0;
  std::string segment;
  std::uint32_t number = 0;
};

struct Module {
  std::uint16_t index;
  std::uint8_t model;
  std::string name;
  std::string file;     // the object or library file it was read from
  std::size_t offset;   // of its header record in that file
};

// The first module's header, kept for the link and the absolute file.
struct LinkHeader {
  bool seen = false;
  std::string name;
  std::uint8_t familyId = 0;
  std::uint8_t coreId = 0;
  std::string target;
  std::uint8_t translator = 0;
  std::uint16_t version = 0;
  std::uint8_t model = 0;
  std::uint8_t format = 0;
  std::uint8_t floatFlag = 0;  // first module's
  std::uint8_t floatAny = 0;   // OR of every module's
};

struct LibraryModuleRef {
  std::uint32_t offset;
  std::uint16_t module;
};

// A library that contributed modules, with the modules taken from it (kept for pass 2).
struct LinkedLibrary {
  std::string path;
  std::vector<LibraryModuleRef> modules;
};

// A free piece of memory while allocating: bit addresses, end inclusive.
struct FreeRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint8_t kind = MEM_ROM;
};
using FreeList = std::vector<FreeRange>;

struct Link {
  LinkSettings settings;

  // File names, formed after the command line.
  std::string absName;
  std::string mapName;
  std::string ablName;
  std::string diagName;

  // Console: messages and lines go to `out`; prompts read `in`.
  std::FILE* out = stdout;
  std::FILE* in = stdin;
  bool inIsTerminal = false;
  // The library folders: those of the environment variable SORVI, as given.
  std::string sorvi;

  platform::ReplacingFile absFile;
  platform::ReplacingFile ablFile;
  platform::ReplacingFile mapFile;
  bool mapOpen = false;
  // Every message of the run once the map exists; appended to the map on every way out.
  std::string messageLog;

  std::uint32_t errors = 0;
  std::uint32_t warnings = 0;
  MessageContext where;
  std::string currentModule;
  std::string currentFile;

  SymbolTable symbols;
  std::vector<Module> modules;
  // Every external of every module by module index, for look-up by external index.
  std::vector<std::unordered_map<std::uint16_t, LinkSymbol*>> moduleExternals;
  LinkHeader header;
  MemoryDescription memory;
  // The target of the first module that names one other than "STANDARD".
  std::string machineName;
  bool noRomWinKnown = false;   // some module gave its NOROMWIN flag
  bool memoryAdopted = false;   // a module other than "STANDARD" gave the description
  bool romWindowSet = false;    // memory.romWinStart/End hold the link's window
  std::vector<LinkedLibrary> linkedLibraries;

  // Allocation: the entries to place, the free memory, and what the map reports.
  std::vector<LinkSymbol*> allocation;
  FreeList programFree;
  std::vector<FreeList> dataFree;  // by physical segment
  std::uint32_t zeroSizeSegments = 0;
  std::uint32_t notAllocated = 0;

  // Pass 2: the symbol table synopsis lines go to the map only under /D or /S.
  bool symbolSynopsis = false;
};

}  // namespace trel
