/*
 * Reads and writes the core's registers and program counter in FakeRegisterModel. widthOf()
 * decides for both register commands which codes exist, and its width also cuts a written value to
 * size. Reads and writes handle lists, which are decoded completely before the model is consulted.
 */
#include "FakeIceRegisters.h"

#include <vector>

namespace {

constexpr uint16_t kResourceNotFound = 0x6002;
// Two bytes of code and four of value, as regRd writes them; it must match that layout so that a
// count fault adds or drops one whole element.
constexpr std::size_t kWrdataSize = 6;

FakeRegisterModel& model(FakeIce& ice) { return ice.model<FakeRegisterModel>(); }

// The width of the register a code names, 0 for a code the core does not have.
int widthOf(const FakeRegisterModel& m, uint16_t code) {
  // The high byte picks the group and the low byte the register: 0x3505 is group 0x3500, n = 5,
  // eight bits wide, while 0x3504 falls in a gap and gives 0.
  uint16_t group = code & 0xFF00, n = code & 0xFF;
  if (group == 0x3100) return n < 16 ? 8 : 0;
  if (group == 0x3700) return m.hasCoprocessor && n < 16 ? 8 : 0;
  if (group == 0x3600) return n == 0 || (n >= 2 && n <= 4) ? 8 : 0;
  if (group != 0x3500) return 0;
  if (n <= 3 || n == 0x0D || n == 0x0E) return 16;  // LR, ELR1-3, SP, EA
  return (n >= 5 && n <= 9) || n == 0x0B ? 8 : 0;   // CSR, LCSR, ECSR1-3, DSR
}

uint32_t keep(int width, uint32_t value) { return width == 8 ? value & 0xFF : value & 0xFFFF; }

void regWr(FakeIce& ice, FakeCall& c) {
  FakeRegisterModel& m = model(ice);
  uint32_t n = c.in.b2();
  std::vector<std::pair<uint16_t, uint32_t>> records;
  for (uint32_t i = 0; i < n && !c.in.isShort(); ++i) {
    uint16_t code = static_cast<uint16_t>(c.in.b2());
    records.emplace_back(code, c.in.b4());
  }
  // All codes are checked before any value is stored, so one unknown code refuses the whole list.
  for (const auto& [code, value] : records)
    if (widthOf(m, code) == 0) c.status = kResourceNotFound, c.applies = false;
  if (!c.applies) return;
  for (const auto& [code, value] : records) {
    // `values` holds what the register keeps, `writes` what was sent: 0x1FF to an eight-bit
    // register is kept as 0xFF but logged as 0x1FF.
    m.values[code] = keep(widthOf(m, code), value);
    m.writes.emplace_back(code, value);
  }
}

void regRd(FakeIce& ice, FakeCall& c) {
  FakeRegisterModel& m = model(ice);
  uint32_t n = c.in.b2();
  std::vector<uint16_t> codes;
  for (uint32_t i = 0; i < n && !c.in.isShort(); ++i) codes.push_back(static_cast<uint16_t>(c.in.b2()));
  for (uint16_t code : codes)
    if (widthOf(m, code) == 0 && c.status == 0) c.status = kResourceNotFound;
  c.out.count2(static_cast<uint16_t>(codes.size()), kWrdataSize);
  for (uint16_t code : codes) c.out.b2(code).b4(m.values[code]);
}

void pcWr(FakeIce& ice, FakeCall& c) {
  // Read even when the call is refused, since a field left over would mark the request malformed.
  uint32_t address = c.in.b4();
  if (c.applies) model(ice).pc = address;
}

void pcRd(FakeIce& ice, FakeCall& c) { c.out.b4(model(ice).pc); }

const FakeCommand kCommands[] = {
    {kFakePcWr, "pc_wr", pcWr},
    {kFakePcRd, "pc_rd", pcRd},
    {kFakeRegWr, "reg_wr", regWr},
    {kFakeRegRd, "reg_rd", regRd},
};

}  // namespace

FakeCommandTable FakeRegisterCommands() { return kCommands; }
