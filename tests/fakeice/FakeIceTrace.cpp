#include "FakeIceTrace.h"

#include "FakeIceMemory.h"

namespace {

constexpr uint16_t kNotFound = 0x6202;
constexpr uint16_t kIllegalData = 0x6000;

FakeTraceModel& model(FakeIce& ice) { return ice.model<FakeTraceModel>(); }

void traceRead(FakeIce& ice, FakeCall& c, bool w27) {
  const uint32_t start = c.in.b4(), count = c.in.b2();
  model(ice).reads.emplace_back(start, count);
  c.out.count2(static_cast<uint16_t>(count), 14);
  for (uint32_t i = 0; i < count; ++i) {
    const FakeTraceRecord& r = model(ice).records[(start + i) % kFakeTraceRecords];
    c.out.b4(r.pc).b2(r.psw).b4(r.ram);
    if (w27)
      c.out.b2(r.word).b1(r.probe).b1(r.form);
    else
      c.out.b1(r.data).b1(r.probe).b1(r.access).b1(r.cycle);
  }
}
void trmemRd(FakeIce& ice, FakeCall& c) { traceRead(ice, c, false); }
void trmemRdW27(FakeIce& ice, FakeCall& c) { traceRead(ice, c, true); }

void tpRd(FakeIce& ice, FakeCall& c) { c.out.b4(model(ice).pointer).b1(model(ice).overflow); }

void tpClr(FakeIce& ice, FakeCall& c) {
  if (!c.applies) return;
  model(ice).pointer = 0;
  model(ice).overflow = 0;
}

void trovfSet(FakeIce& ice, FakeCall& c) {
  const uint32_t value = c.in.b4();
  if (c.applies) model(ice).overflowSetting = value;
}
void trovfGet(FakeIce& ice, FakeCall& c) { c.out.b4(model(ice).overflowSetting); }

// The field of a record that an item code names; false for a code it does not know.
bool field(const FakeTraceRecord& r, uint32_t item, uint32_t* value) {
  switch (item) {
    case 0x3800: *value = r.pc; return true;
    case 0x3801: *value = r.ram; return true;
    case 0x3802: *value = r.data; return true;
    case 0x3810: *value = r.psw & 0xFF; return true;
    case 0x3819: *value = r.probe; return true;
    default: return false;
  }
}

// '-' from the oldest record forward, '+' from the newest backward; the n-th match.
void trmemSrch(FakeIce& ice, FakeCall& c) {
  const uint32_t direction = c.in.b1(), item = c.in.b2(), value = c.in.b4(), mask = c.in.b4(), n = c.in.b4();
  const FakeTraceModel& m = model(ice);
  const uint32_t used = m.overflow ? kFakeTraceRecords : m.pointer;
  uint32_t matches = 0, fieldValue = 0;
  for (uint32_t step = 0; step < used; ++step) {
    const uint32_t index = direction == '-' ? step : used - 1 - step;
    const uint32_t slot = m.overflow ? (m.pointer + index) % kFakeTraceRecords : index;
    if (!field(m.records[slot], item, &fieldValue)) return (void)(c.status = kIllegalData, c.out.b4(0));
    if ((fieldValue & mask) == value && ++matches == n) return (void)c.out.b4(index);
  }
  c.status = kNotFound;
  c.out.b4(0);
}

// The settings are only taken in: a test reads them from the request.
void trmodeSet(FakeIce&, FakeCall& c) {
  static const int kWidths[12] = {4, 2, 4, 4, 2, 2, 1, 1, 1, 2, 1, 1};
  for (int width : kWidths) (void)(width == 4 ? c.in.b4() : width == 2 ? c.in.b2() : c.in.b1());
}
void trmodeGet(FakeIce& ice, FakeCall& c) { c.out.b2(model(ice).modeValues[0]).b2(model(ice).modeValues[1]); }

void iceinfWr(FakeIce& ice, FakeCall& c) {
  const uint32_t value = c.in.b2(), count = c.in.b1();
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < count && !c.in.isShort(); ++i) bytes.push_back(static_cast<uint8_t>(c.in.b1()));
  if (c.applies) model(ice).infoPieces.emplace_back(static_cast<uint16_t>(value), std::move(bytes));
}
void iceinfWrStp(FakeIce& ice, FakeCall& c) {
  if (c.applies) ++model(ice).infoEnds;
}

// Element i: bit k is the mark of the word at address + 16i + 2k.
void memRdIe(FakeIce& ice, FakeCall& c) {
  const uint32_t address = c.in.b4(), count = c.in.b4();
  const FakeMemoryModel& memory = ice.model<FakeMemoryModel>();
  c.out.b4(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t bits = 0;
    for (uint32_t k = 0; k < 8; ++k) bits |= (memory.get(0x3023, address + 16 * i + 2 * k) & 1u) << k;
    c.out.b1(bits);
  }
}
void memClrIe(FakeIce& ice, FakeCall& c) {
  if (c.applies) ice.model<FakeMemoryModel>().bytes.erase(0x3023);
}

const FakeCommand kCommands[] = {
    {kFakeTrmemRd, "trmem_rd", trmemRd},       {kFakeTrmemRdW27, "trmem_rd_w27", trmemRdW27},
    {kFakeTpRd, "tp_rd", tpRd},                {kFakeTpClr, "tp_clr", tpClr},
    {kFakeTrovfSet, "trovf_set", trovfSet},    {kFakeTrovfGet, "trovf_get", trovfGet},
    {kFakeTrmemSrch, "trmem_srch", trmemSrch}, {kFakeTrmodeSet, "trmode_set", trmodeSet},
    {kFakeTrmodeGet, "trmode_get", trmodeGet}, {kFakeIceinfWr, "iceinf_wr", iceinfWr},
    {kFakeIceinfWrStp, "iceinf_wr_stp", iceinfWrStp}, {kFakeMemRdIe, "mem_rd_ie", memRdIe},
    {kFakeMemClrIe, "mem_clr_ie", memClrIe},
};

}  // namespace

FakeCommandTable FakeTraceCommands() { return kCommands; }
