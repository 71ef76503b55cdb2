// A program folder for one test: a fresh temporary folder holding links to the plug-ins
// (Fennet.so, Grisk.so, Harlo.so from the build's bin folder, TickPeripheral.so from
// beside the test program) and the simulator description the test gives it.
//
// The plug-ins stay loaded for the life of the process, so their memory is shared by every
// engine a test program makes: tests set the sizes they rely on rather than assume a
// fresh memory, and the few that need one run in a process of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/Sivromain.h"
#include "platform/DynamicLibrary.h"
#include "simulator/MemApi.h"

class CEngineFolder {
 public:
  CEngineFolder();
  ~CEngineFolder();
  CEngineFolder(const CEngineFolder&) = delete;
  CEngineFolder& operator=(const CEngineFolder&) = delete;

  const std::string& path() const { return m_path; }
  // Writes a file into the folder and returns its full path.
  std::string write(const std::string& name, const std::string& content) const;
  // Writes the description as "_default.cs8".
  void describe(const std::string& text) const { write("_default.cs8", text); }
  // Copies a chip fixture of tests/chips/ as "_default.cs8".
  void useChip(const std::string& fixture) const;

 private:
  std::string m_path;
};

// An engine made in a folder of its own from a chip fixture of tests/chips/ (a name) or
// from the text of a description (anything with a line end).
struct ChipEngine {
  explicit ChipEngine(const std::string& description);
  CSivromain& operator*() const { return *engine; }
  CSivromain* operator->() const { return engine.get(); }

  CEngineFolder folder;
  std::unique_ptr<CSivromain> engine;
};

using Window = std::pair<uint32_t, uint32_t>;

// The memory plug-in as an engine of the folder loaded it (the same module), to look at
// its banks directly.
struct Banks {
  explicit Banks(const CEngineFolder& folder);
  Window window(uint16_t space) const;
  uint8_t byte(uint16_t space, uint32_t address) const;

  platform::DynamicLibrary library;
  sim::MemApi mem;
};

// A file of the source tree, from its root.
std::string sourceFile(const std::string& relative);
std::string readFile(const std::string& path);
