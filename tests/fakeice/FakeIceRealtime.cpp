/*
 * Serves sampled RAM, watched values and the LCD picture from FakeRealtimeModel. The two RAM read
 * commands share putValue() but find their watches differently: ramdt_rd looks up numbers that the
 * test registered in `watch`, while realram_rd carries size and address in the request itself.
 * Both collect the whole request first and then build the reply from what was collected.
 */
#include "FakeIceRealtime.h"

#include <algorithm>

#include "FakeIceMemory.h"

namespace {

FakeRealtimeModel& model(FakeIce& ice) { return ice.model<FakeRealtimeModel>(); }

void putValue(FakeIce& ice, FakeReply& out, uint8_t size, uint32_t address) {
  const std::size_t width = FakeSizeWidth(size);
  uint32_t value = 0;
  // The highest byte goes in first and is shifted up: 0x34 at A and 0x12 at A + 1 give 0x12, then
  // 0x1234. An address the test never set reads as 0, and a width of 0 skips the loop.
  for (std::size_t i = width; i-- > 0;) value = value << 8 | model(ice).ram[address + static_cast<uint32_t>(i)];
  width == 4 ? out.b4(value) : width == 2 ? out.b2(value) : width == 1 ? out.b1(value) : out;
}

void ramdtRd(FakeIce& ice, FakeCall& c) {
  std::vector<uint16_t> numbers;
  const uint32_t n = c.in.b2();
  for (uint32_t i = 0; i < n && !c.in.isShort(); ++i) numbers.push_back(static_cast<uint16_t>(c.in.b2()));
  c.out.b2(static_cast<uint32_t>(numbers.size()));
  for (uint16_t number : numbers) {
    // A number the test did not register gets a fresh entry of size code 0 and address 0, so it
    // answers with four bytes from address 0.
    const auto [size, address] = model(ice).watch[number];
    c.out.b1(number).b1(size);
    putValue(ice, c.out, size, address);
  }
}

void realsegSet(FakeIce& ice, FakeCall& c) {
  const uint32_t segment = c.in.b1(), first = c.in.b2(), second = c.in.b2();
  if (!c.applies) return;
  model(ice).segment = static_cast<uint8_t>(segment);
  model(ice).segmentValues[0] = static_cast<uint16_t>(first);
  model(ice).segmentValues[1] = static_cast<uint16_t>(second);
}

void realramRd(FakeIce& ice, FakeCall& c) {
  const uint32_t start = c.in.b2(), byteCount = c.in.b2(), watchCount = c.in.b1();
  std::vector<std::pair<uint8_t, uint32_t>> watch;
  for (uint32_t i = 0; i < watchCount && !c.in.isShort(); ++i) {
    // The size is read in its own statement because the order in which call arguments are
    // evaluated is not fixed, and size precedes address on the wire.
    const uint32_t size = c.in.b1();
    watch.emplace_back(static_cast<uint8_t>(size), c.in.b4());
  }
  c.out.b2(byteCount);
  for (uint32_t i = 0; i < byteCount; ++i) c.out.b1(model(ice).ram[start + i]);
  c.out.b1(static_cast<uint32_t>(watch.size()));
  for (const auto& [size, address] : watch) {
    c.out.b1(size);
    putValue(ice, c.out, size, address);
  }
}

void soReset(FakeIce& ice, FakeCall& c) {
  if (c.applies) ++model(ice).syncOutResets;
}

void lcdInfoGet(FakeIce& ice, FakeCall& c) { c.out.b2(model(ice).lcdInfo[0]).b2(model(ice).lcdInfo[1]); }

void lcdDataRd(FakeIce& ice, FakeCall& c) {
  const uint32_t selector = c.in.b2(), count = c.in.b2();
  const std::vector<uint8_t>& picture = model(ice).lcdPicture;
  // The count leaves out 11 bytes that are sent besides. With the 64-byte picture, asking for 10
  // sends 21 bytes, and asking for 100 gives a count of 53 and all 64 bytes. A picture under 11
  // bytes gives 0 and is sent whole.
  const uint32_t n = static_cast<uint32_t>(std::min<std::size_t>(count, picture.size() > 11 ? picture.size() - 11 : 0));
  c.out.b2(selector == 0 ? 1 : 0).b2(n);
  for (uint32_t i = 0; i < n + 11 && i < picture.size(); ++i) c.out.b1(picture[i]);
}

const FakeCommand kCommands[] = {
    {kFakeRamdtRd, "ramdt_rd", ramdtRd},
    {kFakeRealsegSet, "realseg_set", realsegSet},
    {kFakeRealramRd, "realram_rd", realramRd},
    {kFakeSoReset, "so_reset", soReset},
    {kFakeLcdInfoGet, "lcd_info_get", lcdInfoGet},
    {kFakeLcdDataRd, "lcd_data_rd", lcdDataRd},
};

}  // namespace

FakeCommandTable FakeRealtimeCommands() { return kCommands; }
