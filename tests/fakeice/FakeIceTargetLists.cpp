#include "FakeIceTargetLists.h"

#include <algorithm>

namespace {

constexpr std::size_t kMapDataSize = 9;
constexpr uint16_t kTooManyHardwareBreaks = 0x6011;

FakeTargetListModel& model(FakeIce& ice) { return ice.model<FakeTargetListModel>(); }

std::vector<FakeMapRange> readRanges(FakeRequest& in) {
  std::vector<FakeMapRange> ranges;
  uint32_t n = in.b2();
  for (uint32_t i = 0; i < n && !in.isShort(); ++i) {
    FakeMapRange r;
    r.start = in.b4();
    r.end = in.b4();
    r.code = static_cast<uint8_t>(in.b1());
    ranges.push_back(r);
  }
  return ranges;
}

void putRanges(FakeReply& out, const FakeMapRange* first, std::size_t count) {
  out.count2(static_cast<uint16_t>(count), kMapDataSize);
  for (std::size_t i = 0; i < count; ++i) out.b4(first[i].start).b4(first[i].end).b1(first[i].code);
}

template <FakeMapSpace space>
void mapRd(FakeIce& ice, FakeCall& c) {
  const std::vector<FakeMapRange>& map = model(ice).maps[space];
  putRanges(c.out, map.data(), map.size());
}

template <FakeMapSpace space>
void mapWr(FakeIce& ice, FakeCall& c) {
  std::vector<FakeMapRange> ranges = readRanges(c.in);
  if (c.applies) model(ice).maps[space] = ranges;
}

void eebitRd(FakeIce& ice, FakeCall& c) {
  FakeTargetListModel& m = model(ice);
  const uint32_t flag = c.in.b1();
  m.eepromReadFlags.push_back(static_cast<uint8_t>(flag));
  if (flag == 0) m.eepromCursor = 0;
  const std::size_t from = std::min(m.eepromCursor, m.eeprom.size());
  const std::size_t count = std::min(m.eepromPerReply, m.eeprom.size() - from);
  m.eepromCursor = from + count;
  c.out.b1(m.eepromCursor < m.eeprom.size() ? 1 : 0);
  putRanges(c.out, m.eeprom.data() + from, count);
}

void eebitWr(FakeIce& ice, FakeCall& c) {
  std::vector<FakeMapRange> ranges = readRanges(c.in);
  if (c.applies) model(ice).eeprom.insert(model(ice).eeprom.end(), ranges.begin(), ranges.end());
}

void eebitClr(FakeIce& ice, FakeCall& c) {
  if (!c.applies) return;
  model(ice).eeprom.clear();
  ++model(ice).eepromClears;
}

void brkSet(FakeIce& ice, FakeCall& c) {
  FakeTargetListModel& m = model(ice);
  std::vector<uint32_t> addresses;
  uint32_t n = c.in.b2();
  for (uint32_t i = 0; i < n && !c.in.isShort(); ++i) addresses.push_back(c.in.b4());
  if (m.breakLimit != 0 && addresses.size() > m.breakLimit) {
    c.status = kTooManyHardwareBreaks;
    c.out.count2(0, 2);
    return;
  }
  c.out.count2(static_cast<uint16_t>(addresses.size()), 2);
  for (uint32_t address : addresses) {
    const uint16_t number = m.nextBreakNumber++;
    if (c.applies) m.breaks[address] = number;
    c.out.b2(number);
    ice.noteInTrail(FakeHexWord(number));
  }
}

void brkClr(FakeIce& ice, FakeCall& c) {
  FakeTargetListModel& m = model(ice);
  std::vector<std::pair<uint32_t, uint16_t>> records;
  uint32_t n = c.in.b2();
  for (uint32_t i = 0; i < n && !c.in.isShort(); ++i) {
    const uint32_t address = c.in.b4();
    records.emplace_back(address, static_cast<uint16_t>(c.in.b2()));
    ice.noteInTrail(FakeHexWord(records.back().second));
  }
  if (!c.applies) return;
  for (const auto& [address, number] : records)
    if (m.breaks.count(address) && m.breaks[address] == number) m.breaks.erase(address);
  m.clears.push_back(records);
}

void brkstatRd(FakeIce& ice, FakeCall& c) { c.out.b4(model(ice).breakStatus); }

void ramadSet(FakeIce& ice, FakeCall& c) {
  std::vector<FakeWatchAddress> watch;
  uint32_t n = c.in.b2();
  for (uint32_t i = 0; i < n && !c.in.isShort(); ++i) {
    FakeWatchAddress w;
    w.number = static_cast<uint16_t>(c.in.b2());
    w.size = static_cast<uint8_t>(c.in.b1());
    w.address = c.in.b4();
    watch.push_back(w);
  }
  if (!c.applies) return;
  if (watch.empty()) ++model(ice).watchClears;
  model(ice).watch = watch;
}

void ramadcntGet(FakeIce& ice, FakeCall& c) { c.out.b1(model(ice).watchCapacity); }

const FakeCommand kCommands[] = {
    {kFakeMiomapRd, "miomap_rd", mapRd<kFakeCodeMap>},
    {kFakeMiomapWr, "miomap_wr", mapWr<kFakeCodeMap>},
    {kFakePiomapRd, "piomap_rd", mapRd<kFakeDataMap>},
    {kFakePiomapWr, "piomap_wr", mapWr<kFakeDataMap>},
    {kFakeGiomapRd, "giomap_rd", mapRd<kFakeGeneralMap>},
    {kFakeGiomapWr, "giomap_wr", mapWr<kFakeGeneralMap>},
    {kFakeEebitWr, "eebit_wr", eebitWr},
    {kFakeEebitRd, "eebit_rd", eebitRd},
    {kFakeEebitClr, "eebit_clr", eebitClr},
    {kFakeRamadSet, "ramad_set", ramadSet},
    {kFakeRamadcntGet, "ramadcnt_get", ramadcntGet},
    {kFakeBrkSet, "brk_set", brkSet},
    {kFakeBrkClr, "brk_clr", brkClr},
    {kFakeBrkstatRd, "brkstat_rd", brkstatRd},
};

}  // namespace

FakeCommandTable FakeTargetListCommands() { return kCommands; }
