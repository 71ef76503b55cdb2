// A general memory object on its own changed-general list and general map, with the
// general area of the device and the block sizes a test chose, on the scripted emulator
// (kind 7 over USB).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "FakeIceMemory.h"
#include "MapFixtures.h"
#include "TargetBench.h"
#include "target/GeneralMemoryAccess.h"

// Segment 1 holds code from 0x10000 to 0x17FFF and user data above; segment 2 is code.
inline MapTriples DefaultGeneralMap() {
  return {{0x10000, 0x17FFF, MAP_USER_CODE}, {0x18000, 0x1FFFF, MAP_USER_DATA}, {0x20000, 0x2FFFF, MAP_USER_CODE}};
}

struct GeneralMemorySetup {
  MapTriples map = DefaultGeneralMap();
  DWORD readBlock = 895;
  DWORD writeBlock = 895;
  DWORD wholeMemory = 0;  // the debug mode; then the cache holds segments 1 to 2
  BOOL flash = 0;
  DWORD areaEnd = 0x2FFFF;
};

// Owns what the general memory object works on; the object is made last.
struct GeneralMemoryParts {
  ScopedMaps maps;
  CChangeGeneralMemoryCollection changes;
  std::unique_ptr<CGeneralMemoryAccess> memory;

  GeneralMemoryParts(CNqBaseApp& app, const GeneralMemorySetup& setup) : maps({}, {}, setup.map) {
    g_pChangeGeneralMem = &changes;
    g_dwReadBlockSize = setup.readBlock;
    g_dwWriteBlockSize = setup.writeBlock;
    g_GeneralAreaStart = CGeneralAddress(0x10000);
    g_GeneralAreaEnd = CGeneralAddress(setup.areaEnd);
    memory = setup.wholeMemory ? std::make_unique<CGeneralMemoryAccess>(2, setup.wholeMemory)
                               : std::make_unique<CGeneralMemoryAccess>(1, 0);
    memory->SetFlashMode(setup.flash);
    memory->SetImageTable(app.m_apImageBuffer);
    memory->SetImageIndexTable(app.m_anImageOfSegment);
    memory->SetImageCounter(&app.m_nImageBufferTop);
  }
  ~GeneralMemoryParts() {
    memory.reset();
    g_pChangeGeneralMem = nullptr;
    g_GeneralAreaStart = CGeneralAddress(0x10000);
    g_GeneralAreaEnd = CGeneralAddress(0xFFFF);
  }
};

struct GeneralMemoryBench : TargetBench {
  GeneralMemoryParts parts;
  CGeneralMemoryAccess& mem;

  explicit GeneralMemoryBench(const GeneralMemorySetup& setup = {})
      : TargetBench(7), parts((useEmulator(7), app()), setup), mem(*parts.memory) {}

  FakeMemoryModel& target() { return ice.model<FakeMemoryModel>(); }
  std::vector<FakeMemoryCommand> heard(const char* name) { return target().of(name); }
  // The bytes at first and up from it, in the emulator's memory of the kind.
  void put(WORD kind, DWORD first, const std::vector<BYTE>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) target().set(kind, first + static_cast<DWORD>(i), bytes[i]);
  }
  BYTE at(WORD kind, DWORD address) { return target().get(kind, address); }
  BYTE read(DWORD address) {
    CCodeByteCell cell;
    mem.Seek(CGeneralAddress(address)).ReadByte(cell);
    return cell.m_nValue;
  }
  DWORD here() {
    CGeneralAddress address;
    mem.GetAddress(address);
    return address.GetLinear();
  }
};

// (kind, address) of each command of a name: which memory each command went to.
inline std::vector<std::pair<WORD, DWORD>> KindsOf(const std::vector<FakeMemoryCommand>& commands) {
  std::vector<std::pair<WORD, DWORD>> kinds;
  for (const FakeMemoryCommand& c : commands) kinds.emplace_back(c.kind, c.address);
  return kinds;
}
