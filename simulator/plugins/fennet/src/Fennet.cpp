// Fennet: the memory plug-in. Its banks belong to the process that loaded it, the
// simulator session, from loading to unloading. When a bank cannot be made (its name is
// taken), the plug-in says so at load and refuses every access, so that the engine sees a
// memory plug-in without memory rather than memory that refuses some bytes.
#include <unistd.h>

#include <cstdio>

#include "fennet/MemoryBanks.h"
#include "simulator/MemApi.h"

namespace {

// The process number serves as the session and so ends the name of each shared object. This object
// must stay defined above g_banksMade: globals of one source file are built in the order they are
// defined, and banksMade() reads its error text.
fennet::CMemoryBanks g_banks(static_cast<uint32_t>(::getpid()));

bool banksMade() {
  if (g_banks.error().empty()) return true;
  std::fprintf(stderr, "Fennet: cannot make the simulated memory: %s\n", g_banks.error().c_str());
  return false;
}
// Worked out once at load, so the message is printed at most once and later calls test only a
// bool. One bank that failed turns off all three.
const bool g_banksMade = banksMade();

// Runs access on the bank of the space and passes its result on; without made banks, or for an
// unknown space code, the result is -1 and access never runs. The callback gets a reference, so it
// needs no null test of its own.
template <typename Fn>
int32_t onMemory(uint32_t space, Fn access) {
  CJ5Memory* memory = g_banksMade ? g_banks.memory(space) : nullptr;
  return memory ? access(*memory) : -1;
}

// The same gate as onMemory(), for the memory map that lies beside each bank.
template <typename Fn>
int32_t onMap(uint32_t space, Fn access) {
  CMapping* map = g_banksMade ? g_banks.map(space) : nullptr;
  return map ? access(*map) : -1;
}

}  // namespace

extern "C" {

int32_t memApi_SetVal(uint32_t space, uint32_t address, uint32_t byte) {
  // Only the low byte of the argument is passed on: 0x1FF arrives as 0xFF.
  return onMemory(space, [&](CJ5Memory& m) { return m.SetByte(address, static_cast<uint8_t>(byte)); });
}

int32_t memApi_GetVal(uint32_t space, uint32_t address, uint8_t* byte) {
  // This test has to come before the callback, which dereferences the pointer to bind a reference.
  if (!byte) return -1;
  return onMemory(space, [&](CJ5Memory& m) { return m.GetByte(address, *byte); });
}

int32_t memApi_SetWordVal(uint32_t space, uint32_t address, uint32_t word) {
  // Only the low 16 bits are passed on: 0x12345 arrives as 0x2345.
  return onMemory(space, [&](CJ5Memory& m) { return m.SetWord(address, static_cast<uint16_t>(word)); });
}

int32_t memApi_GetWordVal(uint32_t space, uint32_t address, uint16_t* word) {
  if (!word) return -1;
  return onMemory(space, [&](CJ5Memory& m) { return m.GetWord(address, *word); });
}

int32_t memApi_FillWordVal(uint32_t space, uint32_t first, uint32_t last, uint32_t word) {
  return onMemory(space, [&](CJ5Memory& m) { return m.FillWord(first, last, static_cast<uint16_t>(word)); });
}

int32_t memApi_SetRange(uint32_t space, uint32_t first, uint32_t last) {
  return onMemory(space, [&](CJ5Memory& m) { return m.SetRange(first, last); });
}

int32_t memApi_GetRange(uint32_t space, uint32_t* first, uint32_t* last) {
  if (!first || !last) return -1;
  return onMemory(space, [&](CJ5Memory& m) {
    // The bank's GetRange() gives no status here, so the callback supplies the 0. When the bank is
    // refused, both outputs keep their old values.
    m.GetRange(*first, *last);
    return 0;
  });
}

int32_t memApi_SetCount(uint32_t space, uint32_t count) {
  return onMap(space, [&](CMapping& map) {
    map.SetCount(count);
    return 0;
  });
}

int32_t memApi_GetCount(uint32_t space, uint8_t* count) {
  if (!count) return -1;
  *count = 0;
  // The count is already 0 at this point, so a caller that ignores the -1 of a refused space sees
  // no entries rather than a stale number.
  return onMap(space, [&](CMapping& map) {
    *count = map.GetCount();
    return 0;
  });
}

int32_t memApi_SetStartAddress(uint32_t space, uint32_t index, uint32_t first) {
  return onMap(space, [&](CMapping& map) { return map.SetFirst(index, first); });
}

int32_t memApi_GetStartAddress(uint32_t space, uint32_t index, uint32_t* first) {
  if (!first) return -1;
  // For a refused space the callback does not run, and the caller's value stays as it was.
  return onMap(space, [&](CMapping& map) { return map.GetFirst(index, *first); });
}

int32_t memApi_SetEndAddress(uint32_t space, uint32_t index, uint32_t last) {
  return onMap(space, [&](CMapping& map) { return map.SetLast(index, last); });
}

int32_t memApi_GetEndAddress(uint32_t space, uint32_t index, uint32_t* last) {
  if (!last) return -1;
  return onMap(space, [&](CMapping& map) { return map.GetLast(index, *last); });
}

int32_t memApi_SetAttribute(uint32_t space, uint32_t index, uint32_t attribute) {
  // The attribute is cut to its low 8 bits before the map sees it.
  return onMap(space, [&](CMapping& map) { return map.SetAttribute(index, static_cast<uint8_t>(attribute)); });
}

int32_t memApi_GetAttribute(uint32_t space, uint32_t index, uint8_t* attribute) {
  if (!attribute) return -1;
  return onMap(space, [&](CMapping& map) { return map.GetAttribute(index, *attribute); });
}

}  // extern "C"
