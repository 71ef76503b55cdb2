/*
 * Decodes the memory commands and applies them to the byte stores of FakeMemoryModel. Each handler
 * logs its command before checking it, so a refused one shows in the log too, while `writes` holds
 * only those that took effect. Writes to the flash kinds also report each byte to the flash model.
 * A fill leaves a poll countdown in the model, which the later memfl_chk requests run down.
 */
#include "FakeIceMemory.h"

#include "FakeIceFlash.h"

namespace {

constexpr uint16_t kIllegalDataType = 0x6000;
constexpr uint16_t kExecutedMarks = 0x3023;

FakeMemoryModel& model(FakeIce& ice) { return ice.model<FakeMemoryModel>(); }


// Code, flash code, data, general, flash general, the FPGA block, the firmware words and
// the instruction-executed marks.
bool knownKind(uint16_t kind) {
  switch (kind) {
    case 0x3001: case 0x3027: case 0x3011: case 0x3021: case 0x302B: case 0x3025: case 0x30F0:
    case 0x3023:
      return true;
    default:
      return false;
  }
}

// A width of 0 consumes nothing from the request and gives 0.
uint32_t readValue(FakeRequest& in, std::size_t width) {
  return width == 4 ? in.b4() : width == 2 ? in.b2() : width == 1 ? in.b1() : 0;
}

void putValue(FakeReply& out, std::size_t width, uint32_t value) {
  if (width == 4)
    out.b4(value);
  else if (width == 2)
    out.b2(value);
  else if (width == 1)
    out.b1(value);
}

// Values wider than a byte are stored low byte first.
void memWr(FakeIce& ice, FakeCall& c) {
  FakeMemoryModel& m = model(ice);
  FakeMemoryCommand cmd{"mem_wr"};
  cmd.kind = static_cast<uint16_t>(c.in.b2());
  cmd.address = c.in.b4();
  // The unit comes before the count here, but after it in mem_rd, so the two decoders cannot share
  // this order.
  const uint32_t unit = c.in.b1();
  cmd.count = c.in.b2();
  const std::size_t width = FakeSizeWidth(unit);
  std::vector<uint32_t> values;
  for (uint32_t i = 0; i < cmd.count && !c.in.isShort(); ++i) values.push_back(readValue(c.in, width));
  m.log.push_back(cmd);
  if (!knownKind(cmd.kind)) return (void)(c.status = kIllegalDataType);
  if (!c.applies) return;
  m.writes.push_back(FakeMemoryWrite{cmd.kind, cmd.address, static_cast<uint8_t>(unit), values});
  // The firmware memory keeps an update image without its 16-byte header, which comes
  // at the head of the piece written at address 0.
  std::size_t skip = cmd.kind == kFakeFirmwareKind && cmd.address == 0 ? kFakeFirmwareHeader : 0;
  uint32_t at = cmd.address;
  std::size_t index = 0;
  const bool flash = cmd.kind == 0x3027 || cmd.kind == 0x302B;
  for (uint32_t v : values)
    for (std::size_t b = 0; b < width; ++b, ++index) {
      // `at` stands still while the header is skipped, so image byte 16 lands at address 0. Later
      // pieces start at a nonzero address and are stored whole.
      if (index < skip) continue;
      if (flash) FakeFlashProgram(ice, at);
      // With two-byte units, 0x1234 written at 100H puts 0x34 at 100H and 0x12 at 101H.
      m.set(cmd.kind, at++, static_cast<uint8_t>(v >> (8 * b)));
    }
}

void memRd(FakeIce& ice, FakeCall& c) {
  FakeMemoryModel& m = model(ice);
  FakeMemoryCommand cmd{"mem_rd"};
  cmd.kind = static_cast<uint16_t>(c.in.b2());
  cmd.address = c.in.b4();
  cmd.count = c.in.b2();
  const uint32_t unit = c.in.b1();
  m.log.push_back(cmd);
  m.reads.push_back(FakeMemoryReadRequest{cmd.kind, cmd.address, static_cast<uint16_t>(cmd.count), static_cast<uint8_t>(unit)});
  // Only the status changes: the reply still carries its count and values, so its layout stays the
  // same.
  if (!knownKind(cmd.kind)) c.status = kIllegalDataType;
  const std::size_t width = FakeSizeWidth(unit);
  // The reply's count is the limited one: 8 values asked for under a readLimit of 5 give a count
  // of 5 and five values.
  const std::size_t n = std::min<std::size_t>(cmd.count, m.readLimit);
  c.out.count2(static_cast<uint16_t>(n), width);
  // In two-byte units from 100H, element 3 is built from 106H and 107H; for the executed marks it
  // is the single mark at 103H.
  for (std::size_t i = 0; i < n; ++i) {
    uint32_t value = 0;
    if (cmd.kind == kExecutedMarks)  // one element per address, whatever its width
      value = m.get(cmd.kind, cmd.address + static_cast<uint32_t>(i));
    else
      for (std::size_t b = 0; b < width; ++b)
        value |= uint32_t{m.get(cmd.kind, cmd.address + static_cast<uint32_t>(i * width + b))} << (8 * b);
    putValue(c.out, width, value);
  }
}

// The fill is done at once; only its report waits for the polls.
void memflStrt(FakeIce& ice, FakeCall& c) {
  FakeMemoryModel& m = model(ice);
  FakeMemoryCommand cmd{"memfl_strt"};
  cmd.kind = static_cast<uint16_t>(c.in.b2());
  cmd.address = c.in.b4();
  cmd.end = c.in.b4();
  cmd.unit = static_cast<uint16_t>(c.in.b2());
  const std::size_t width = FakeSizeWidth(cmd.unit);
  cmd.pattern = readValue(c.in, width);
  m.log.push_back(cmd);
  // A width of 0 must be refused here, because the fill loop takes a remainder by it.
  if (!knownKind(cmd.kind) || width == 0) return (void)(c.status = kIllegalDataType);
  if (!c.applies) return;
  // The pattern repeats from the start address, low byte first: 0x1234 in two-byte units over 200H
  // to 202H stores 34, 12, 34. With an end of 0xFFFFFFFF the address wraps to 0 after the last
  // byte, and the second test then stops a fill that began above 0.
  for (uint32_t at = cmd.address; at <= cmd.end && at >= cmd.address; ++at)
    m.set(cmd.kind, at, static_cast<uint8_t>(cmd.pattern >> (8 * ((at - cmd.address) % width))));
  m.pollsLeft = m.pollsUntilDone;
}

void memflChk(FakeIce& ice, FakeCall& c) {
  FakeMemoryModel& m = model(ice);
  m.log.push_back(FakeMemoryCommand{"memfl_chk"});
  // The countdown runs before the answer, so pollsUntilDone = 3 gives 0, 0, 1. Further polls keep
  // answering 1, as does a poll with no fill started.
  if (m.pollsLeft > 0) --m.pollsLeft;
  c.out.b1(m.pollsLeft == 0 ? 1 : 0);
}

void memflTrm(FakeIce& ice, FakeCall& c) {
  model(ice).log.push_back(FakeMemoryCommand{"memfl_trm"});
  c.out.b4(0);
}

const FakeCommand kCommands[] = {
    {kFakeMemWr, "mem_wr", memWr},          {kFakeMemflStrt, "memfl_strt", memflStrt},
    {kFakeMemflChk, "memfl_chk", memflChk}, {kFakeMemflTrm, "memfl_trm", memflTrm},
    {kFakeMemRd, "mem_rd", memRd},
};

}  // namespace

uint8_t FakeMemoryModel::get(uint16_t kind, uint32_t address) const {
  // The lookup uses find() so that a read adds no entries, and store() lets flash code 0x3027 read
  // what was written as 0x3001.
  auto space = bytes.find(store(kind));
  if (space == bytes.end()) return blank;
  auto it = space->second.find(address);
  return it == space->second.end() ? blank : it->second;
}

std::vector<FakeMemoryCommand> FakeMemoryModel::of(const std::string& name) const {
  std::vector<FakeMemoryCommand> out;
  for (const FakeMemoryCommand& cmd : log)
    if (cmd.name == name) out.push_back(cmd);
  return out;
}

FakeCommandTable FakeMemoryCommands() { return kCommands; }
