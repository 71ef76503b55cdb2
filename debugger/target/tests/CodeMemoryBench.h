// A code memory object on its own cache table, changed-code list and code map, with the
// code area of the device and the block sizes a test chose; on the scripted emulator
// (kind 7 over USB) or on whatever target the bench stands for.
#pragma once

#include <memory>
#include <vector>

#include "FakeIceMemory.h"
#include "shell/ProgressBoxes.h"
#include "MapFixtures.h"
#include "TargetBench.h"
#include "target/CodeMemoryAccess.h"

struct CodeMemorySetup {
  MapTriples map = {{0, 0xFFFF, MAP_USER_CODE}};
  DWORD readBlock = 895;
  DWORD writeBlock = 895;
  int debugMode = 0;
  DWORD codeAreaEnd = 0xFFFF;
};

// Owns what the code memory object works on; the object is made last.
struct CodeMemoryParts {
  ScopedMaps maps;
  std::unique_ptr<CMemCacheEntry[]> cache{new CMemCacheEntry[kCacheTableEntries]};
  CChangeCodeMemoryCollection changes;
  std::unique_ptr<CCodeMemoryAccess> memory;

  explicit CodeMemoryParts(CNqBaseApp& app, const CodeMemorySetup& setup) : maps(setup.map, {}, {}) {
    for (std::size_t i = 0; i < kCacheTableEntries; ++i) cache[i].m_Cell = CCodeByteCell(0, MAP_NA);
    g_pCodeCacheTable = cache.get();
    g_pChangeCodeMem = &changes;
    g_dwReadBlockSize = setup.readBlock;
    g_dwWriteBlockSize = setup.writeBlock;
    DclLimits.codeStart = 0;
    DclLimits.codeEnd = setup.codeAreaEnd;
    memory = std::make_unique<CCodeMemoryAccess>(setup.debugMode);
    memory->SetImageTable(app.m_apImageBuffer);
    memory->SetImageIndexTable(app.m_anImageOfSegment);
    memory->SetImageCounter(&app.m_nImageBufferTop);
  }
  ~CodeMemoryParts() {
    memory.reset();
    g_pCodeCacheTable = nullptr;
    g_pChangeCodeMem = nullptr;
  }
};

struct CodeMemoryBench : TargetBench {
  CodeMemoryParts parts;
  CCodeMemoryAccess& mem;

  explicit CodeMemoryBench(const CodeMemorySetup& setup = {})
      : TargetBench(7), parts((useEmulator(7), app()), setup), mem(*parts.memory) {}

  FakeMemoryModel& target() { return ice.model<FakeMemoryModel>(); }
  std::vector<FakeMemoryCommand> heard(const char* name) { return target().of(name); }
  // The bytes at first and up from it, in the emulator's code memory.
  void put(DWORD first, const std::vector<BYTE>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) target().set(0x3001, first + static_cast<DWORD>(i), bytes[i]);
  }
  BYTE at(DWORD address) { return target().get(0x3001, address); }
  BYTE read(DWORD address) {
    CCodeByteCell cell;
    mem.Seek(CCodeAddress(address)).ReadByte(cell);
    return cell.m_nValue;
  }
};

// The loading box of a load, current while it lives.
struct LoadingBox {
  CLoadingDialog box{"Loading..."};
  LoadingBox() {
    box.Create();
    g_pLoadingDialog = &box;
  }
  ~LoadingBox() {
    g_pLoadingDialog = nullptr;
    box.DestroyWindow();
  }
};

// The percentages the loading box showed, in order.
inline std::vector<std::string> PercentsShown(const TargetBench& b) {
  std::vector<std::string> shown;
  for (const std::string& e : b.f.ui.Events())
    if (e.rfind("percent ", 0) == 0) shown.push_back(e.substr(8));
  return shown;
}

// A search pattern of user-code cells.
inline std::vector<CCodeByteCell> PatternCells(std::initializer_list<BYTE> bytes) {
  std::vector<CCodeByteCell> cells;
  for (BYTE v : bytes) cells.emplace_back(v, 4);
  return cells;
}

// (address, count) of each command of a name, for comparing with what a test expects.
inline std::vector<std::pair<DWORD, DWORD>> Pieces(const std::vector<FakeMemoryCommand>& commands) {
  std::vector<std::pair<DWORD, DWORD>> pieces;
  for (const FakeMemoryCommand& c : commands) pieces.emplace_back(c.address, c.name == "memfl_strt" ? c.end : c.count);
  return pieces;
}
