/*
 * Keeps the flash commands and the memory model in step: an erase writes 0xFF into the memory
 * stores and marks the addresses blank here. The memory write handler calls FakeFlashProgram for
 * each flash byte, which takes that mark away again or records an overwrite.
 */
#include "FakeIceFlash.h"

#include "FakeIceMemory.h"

namespace {

FakeFlashModel& model(FakeIce& ice) { return ice.model<FakeFlashModel>(); }

// Code memory below 10000H, general memory from there on.
uint16_t flashKind(uint32_t address) { return address < 0x10000 ? 0x3001 : 0x3021; }

void chipErs(FakeIce& ice, FakeCall& c) {
  if (!c.applies) return;
  FakeFlashModel& m = model(ice);
  ++m.chipErases;
  m.locked = false;
  // One flag stands for the whole erased chip, so no address has to be listed; `programmed` must
  // be emptied with it, as it holds the exceptions.
  m.chipBlank = true;
  m.programmed.clear();
  FakeMemoryModel& memory = ice.model<FakeMemoryModel>();
  for (uint16_t kind : {0x3001, 0x3021})
    for (auto& [address, value] : memory.bytes[kind]) value = 0xFF;
}

void blockErs(FakeIce& ice, FakeCall& c) {
  FakeFlashModel& m = model(ice);
  const uint32_t address = c.in.b4();
  c.out.b1(m.blockEraseResult);
  if (!c.applies) return;
  m.erasedBlocks.push_back(address);
  FakeMemoryModel& memory = ice.model<FakeMemoryModel>();
  for (uint32_t at = address; at < address + m.blockSize; ++at) {
    memory.set(flashKind(address), at, 0xFF);
    // isBlank() looks in `blank` first, so a byte still listed in `programmed` from before counts
    // as erased again.
    m.blank.insert(at);
  }
}

void secIdSet(FakeIce& ice, FakeCall& c) {
  std::vector<uint16_t> words;
  while (c.in.left() >= 2) words.push_back(static_cast<uint16_t>(c.in.b2()));
  if (!c.applies) return;
  FakeFlashModel& m = model(ice);
  m.sentId = words;
  // Both length and values must match. A wrong ID leaves the lock as it was and never locks an
  // open chip.
  if (words == m.chipId) m.locked = false;
}

void protectChk(FakeIce& ice, FakeCall& c) { c.out.b2(model(ice).locked ? 1 : 0); }

const FakeCommand kCommands[] = {
    {kFakeChipErs, "chip_ers", chipErs},
    {kFakeBlockErs, "block_ers", blockErs},
    {kFakeSecIdSet, "vamro_secid_set", secIdSet},
    {kFakeProtectChk, "vamro_protect_chk", protectChk},
};

}  // namespace

void FakeFlashModel::program(uint32_t address) {
  // This test must come before the two updates below, which make the address count as programmed.
  if (!isBlank(address)) overwrites.push_back(address);
  blank.erase(address);
  if (chipBlank) programmed.insert(address);
}

std::vector<std::pair<uint32_t, uint32_t>> FakeFlashModel::blankRanges() const {
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
  // The set iterates in ascending order, which the merging relies on: 400H, 401H, 402H and 800H
  // give {400H, 402H} and {800H, 800H}. Bytes blank only through chipBlank do not appear.
  for (uint32_t at : blank) {
    if (!ranges.empty() && ranges.back().second + 1 == at)
      ranges.back().second = at;
    else
      ranges.emplace_back(at, at);
  }
  return ranges;
}

void FakeFlashProgram(FakeIce& ice, uint32_t address) { model(ice).program(address); }

FakeCommandTable FakeFlashCommands() { return kCommands; }
