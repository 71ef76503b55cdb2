#include "FakeIceMemory.h"

namespace {

FakeMemoryModel& model(FakeIce& ice) { return ice.model<FakeMemoryModel>(); }

uint32_t take(FakeRequest& in, std::size_t width) {
  return width == 4 ? in.b4() : width == 2 ? in.b2() : width == 1 ? in.b1() : 0;
}

void memWr(FakeIce& ice, FakeCall& c) {
  FakeMemoryWrite w;
  w.kind = static_cast<uint16_t>(c.in.b2());
  w.address = c.in.b4();
  w.unit = static_cast<uint8_t>(c.in.b1());
  const uint32_t count = c.in.b2();
  const std::size_t width = FakeSizeWidth(w.unit);
  for (uint32_t i = 0; width && i < count && !c.in.isShort(); ++i) w.values.push_back(take(c.in, width));
  if (!c.applies) return;
  for (std::size_t i = 0; i < w.values.size(); ++i) model(ice).values[w.kind][w.address + static_cast<uint32_t>(i)] = w.values[i];
  model(ice).writes.push_back(w);
}

void memRd(FakeIce& ice, FakeCall& c) {
  FakeMemoryReadRequest r;
  r.kind = static_cast<uint16_t>(c.in.b2());
  r.address = c.in.b4();
  r.count = static_cast<uint16_t>(c.in.b2());
  r.unit = static_cast<uint8_t>(c.in.b1());
  model(ice).reads.push_back(r);
  const std::size_t width = FakeSizeWidth(r.unit);
  c.out.count2(r.count, width);
  std::map<uint32_t, uint32_t>& memory = model(ice).values[r.kind];
  for (uint32_t i = 0; width && i < r.count; ++i) {
    const uint32_t value = memory[r.address + i];
    width == 4 ? c.out.b4(value) : width == 2 ? c.out.b2(value) : c.out.b1(value);
  }
}

const FakeCommand kCommands[] = {
    {kFakeMemWr, "mem_wr", memWr},
    {kFakeMemRd, "mem_rd", memRd},
};

}  // namespace

FakeCommandTable FakeMemoryCommands() { return kCommands; }
