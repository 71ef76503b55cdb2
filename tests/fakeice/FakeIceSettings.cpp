#include "FakeIceSettings.h"

namespace {

using Model = FakeSettingsModel;
Model& model(FakeIce& ice) { return ice.model<Model>(); }

template <uint8_t Model::*Field>
void setByte(FakeIce& ice, FakeCall& c) {
  const uint32_t value = c.in.b1();
  if (c.applies) model(ice).*Field = static_cast<uint8_t>(value);
}
template <uint8_t Model::*Field>
void getByte(FakeIce& ice, FakeCall& c) {
  c.out.b1(model(ice).*Field);
}

void eepromSpeedSet(FakeIce& ice, FakeCall& c) {
  const uint32_t value = c.in.b2();
  if (c.applies) model(ice).eepromSpeed = static_cast<uint16_t>(value);
}
void eepromSpeedGet(FakeIce& ice, FakeCall& c) { c.out.b2(model(ice).eepromSpeed); }

void fuseClr(FakeIce& ice, FakeCall& c) {
  if (c.applies) ++model(ice).fuseClears;
}
void firmUpdateMode(FakeIce& ice, FakeCall& c) {
  if (c.applies) ++model(ice).firmwareUpdates;
}
void icemodeOff(FakeIce& ice, FakeCall& c) {
  const uint32_t mode = c.in.b1();
  if (c.applies) model(ice).iceModeOff = static_cast<int>(mode);
}

void sdsrinfSet(FakeIce& ice, FakeCall& c) {
  const uint32_t flag = c.in.b1(), address = c.in.b4();
  if (!c.applies) return;
  model(ice).dsrFlag = static_cast<uint8_t>(flag);
  model(ice).dsrAddress = address;
}

void stckcntSet(FakeIce& ice, FakeCall& c) {
  const uint32_t item = c.in.b2(), count = c.in.b2();
  if (c.applies) model(ice).stackCount = {item, count};
}

void targetInfoSet(FakeIce& ice, FakeCall& c) {
  const uint32_t a = c.in.b2(), b = c.in.b2(), d = c.in.b4(), e = c.in.b1();
  if (c.applies) model(ice).targetInfo = {a, b, d, e};
}

std::vector<uint32_t> readAddresses(FakeRequest& in) {
  std::vector<uint32_t> addresses;
  const uint32_t n = in.b2();
  for (uint32_t i = 0; i < n && !in.isShort(); ++i) addresses.push_back(in.b4());
  return addresses;
}

void syncSet(FakeIce& ice, FakeCall& c) {
  std::vector<uint32_t> starts = readAddresses(c.in), ends = readAddresses(c.in);
  if (!c.applies) return;
  model(ice).syncStarts = starts;
  model(ice).syncEnds = ends;
}

void syncGet(FakeIce& ice, FakeCall& c) {
  for (const std::vector<uint32_t>* list : {&model(ice).syncStarts, &model(ice).syncEnds}) {
    c.out.b2(static_cast<uint32_t>(list->size()));
    for (uint32_t address : *list) c.out.b4(address);
  }
}

void synccntGet(FakeIce& ice, FakeCall& c) { c.out.b2(model(ice).syncCapacity); }

void rtos(FakeIce& ice, FakeCall& c) {
  const uint32_t value = c.in.b2();
  if (c.applies) model(ice).rtos = static_cast<uint16_t>(value);
}

void slftest(FakeIce& ice, FakeCall& c) {
  const uint32_t test = c.in.b1();
  if (c.applies) model(ice).selfTest = static_cast<int>(test);
}
void slftestChk(FakeIce& ice, FakeCall& c) {
  std::deque<uint8_t>& queued = model(ice).selfTestStates;
  uint8_t state = model(ice).selfTestState;
  if (!queued.empty() && c.applies) {
    state = queued.front();
    queued.pop_front();
  }
  c.out.b1(state);
}

void sysramWr(FakeIce& ice, FakeCall& c) {
  const uint32_t address = c.in.b4(), count = c.in.b2();
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < count && !c.in.isShort(); ++i) bytes.push_back(static_cast<uint8_t>(c.in.b1()));
  if (!c.applies) return;
  for (std::size_t i = 0; i < bytes.size(); ++i) model(ice).systemRam[address + static_cast<uint32_t>(i)] = bytes[i];
  model(ice).systemRamWrites.push_back(static_cast<uint16_t>(count));
}

void sysramRd(FakeIce& ice, FakeCall& c) {
  const uint32_t address = c.in.b4(), count = c.in.b2();
  for (uint32_t i = 0; i < count; ++i) c.out.b1(model(ice).systemRam[address + i]);
}

void sysramCmp(FakeIce& ice, FakeCall& c) {
  const uint32_t address = c.in.b4(), first = c.in.b2(), second = c.in.b2(), third = c.in.b2();
  if (c.applies) model(ice).compares.push_back({address, first, second, third});
  c.out.b4(model(ice).compareResult);
}

// Width 0 a 16-bit port, 1 an 8-bit port.
std::size_t portBytes(uint32_t width) { return width == 1 ? 1 : 2; }

void ioIn(FakeIce& ice, FakeCall& c) {
  const uint32_t address = c.in.b4(), width = c.in.b1();
  const uint16_t value = model(ice).ports[address];
  portBytes(width) == 1 ? c.out.b1(value & 0xFF) : c.out.b2(value);
}

void ioOut(FakeIce& ice, FakeCall& c) {
  const uint32_t address = c.in.b4(), width = c.in.b1(), count = c.in.b2();
  std::vector<uint16_t> values;
  for (uint32_t i = 0; i < count && !c.in.isShort(); ++i)
    values.push_back(static_cast<uint16_t>(portBytes(width) == 1 ? c.in.b1() : c.in.b2()));
  if (!c.applies) return;
  if (!values.empty()) model(ice).ports[address] = values.back();
  model(ice).portOutputs.push_back(values);
}

void ioOut2Trm(FakeIce& ice, FakeCall& c) { c.out.b1(model(ice).portOutEnd); }

void emulatorTest(FakeIce& ice, FakeCall& c) {
  const auto& r = model(ice).testResults;
  c.out.b1(r[0]).b2(r[1]).b2(r[2]);
}

const FakeCommand kCommands[] = {
    {kFakeMemmodelRd, "memmodel_rd", getByte<&Model::memoryModel>},
    {kFakeFuseClr, "fuse_clr", fuseClr},
    {kFakeUsrresetSet, "usrreset_set", setByte<&Model::userReset>},
    {kFakeUsrresetGet, "usrreset_get", getByte<&Model::userReset>},
    {kFakeIcemodeOff, "icemode_off", icemodeOff},
    {kFakeOscSet, "osc_set", setByte<&Model::oscillator>},
    {kFakeOscGet, "osc_get", getByte<&Model::oscillator>},
    {kFakeXtSet, "xt_set", setByte<&Model::xtClock>},
    {kFakeXtGet, "xt_get", getByte<&Model::xtClock>},
    {kFakeSdsrinfSet, "sdsrinf_set", sdsrinfSet},
    {kFakeStckcntSet, "stckcnt_set", stckcntSet},
    {kFakeTargetInfoSet, "vamro_targetinfo_set", targetInfoSet},
    {kFakeApRomAccSet, "ap_rom_acc_set", setByte<&Model::apRomAccess>},
    {kFakeApRomAccGet, "ap_rom_acc_get", getByte<&Model::apRomAccess>},
    {kFakeSyncSet, "sync_set", syncSet},
    {kFakeSyncGet, "sync_get", syncGet},
    {kFakeSynccntGet, "synccnt_get", synccntGet},
    {kFakeRtos, "RTOS", rtos},
    {kFakeEepromSpeedSet, "EEPROM_speed_set", eepromSpeedSet},
    {kFakeEepromSpeedGet, "EEPROM_speed_get", eepromSpeedGet},
    {kFakeFirmUpdateMode, "firm_update_mode", firmUpdateMode},
    {kFakeSlftest, "slftest", slftest},
    {kFakeSlftestChk, "slftest_chk", slftestChk},
    {kFakeSysramWr, "sysram_wr", sysramWr},
    {kFakeSysramRd, "sysram_rd", sysramRd},
    {kFakeSysramCmp, "sysram_cmp", sysramCmp},
    {kFakeIoIn, "io_in", ioIn},
    {kFakeIoOut1, "io_out1", ioOut},
    {kFakeIoOut2, "io_out2", ioOut},
    {kFakeIoOut2Trm, "io_out2_trm", ioOut2Trm},
    {0x0F20, "vamro_t1", emulatorTest},
    {0x0F22, "vamro_t2", emulatorTest},
    {0x0F24, "vamro_t3", emulatorTest},
    {0x0F2B, "vamro_t4", emulatorTest},
    {0x0F26, "vamro_t5", emulatorTest},
    {0x0F28, "vamro_t6", emulatorTest},
    {0x0F2A, "vamro_t7", emulatorTest},
    {0x0F2C, "vamro_t8", emulatorTest},
    {0x0F2D, "vamro_t9", emulatorTest},
};

}  // namespace

FakeCommandTable FakeSettingsCommands() { return kCommands; }
