#include "RegisterFamily.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "target/CacheMarks.h"

namespace {

using Set = std::function<void(CRegisterCommand&, ULONGLONG)>;
using Get = std::function<ULONGLONG(CRegisterCommand&)>;

struct Case {
  const char* name;
  Set set;
  Get get;
  std::vector<TargetPart> parts;  // least significant first
};

// A value the caller never gets from a read that did not happen.
constexpr ULONGLONG kUntouched = 0xA5A5A5A5A5A5A5A5ull;

#define REGISTER_CASE(name, ...)                                                                  \
  Case {                                                                                          \
    #name, [](CRegisterCommand& c, ULONGLONG v) { c.Set##name(Reg##name(static_cast<Reg##name::Value>(v))); }, \
        [](CRegisterCommand& c) {                                                                 \
          Reg##name r(static_cast<Reg##name::Value>(kUntouched));                                 \
          c.Get##name(r);                                                                         \
          return static_cast<ULONGLONG>(r.m_value);                                               \
        },                                                                                        \
        __VA_ARGS__                                                                               \
  }

std::vector<TargetPart> plain(WORD code, int sim, int bits = 8) { return {{code, sim, bits}}; }
std::vector<TargetPart> bank(WORD first, int sim, int n, int count) {
  std::vector<TargetPart> parts;
  for (int k = 0; k < count; ++k) parts.push_back({static_cast<WORD>(first + n + k), sim + n + k, 8});
  return parts;
}
std::vector<TargetPart> general(int n, int count) { return bank(0x3100, 0, n, count); }
std::vector<TargetPart> copro(int n, int count) { return bank(0x3700, 32, n, count); }

// The segment registers hold four bits on the simulator.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      REGISTER_CASE(PSW, plain(0x3600, 26)), REGISTER_CASE(EPSW1, plain(0x3602, 27)),
      REGISTER_CASE(EPSW2, plain(0x3603, 28)), REGISTER_CASE(EPSW3, plain(0x3604, 29)),
      REGISTER_CASE(LR, plain(0x3500, 17, 16)), REGISTER_CASE(ELR1, plain(0x3501, 18, 16)),
      REGISTER_CASE(ELR2, plain(0x3502, 19, 16)), REGISTER_CASE(ELR3, plain(0x3503, 20, 16)),
      REGISTER_CASE(CSR, plain(0x3505, 21, 4)), REGISTER_CASE(LCSR, plain(0x3506, 22, 4)),
      REGISTER_CASE(ECSR1, plain(0x3507, 23, 4)), REGISTER_CASE(ECSR2, plain(0x3508, 24, 4)),
      REGISTER_CASE(ECSR3, plain(0x3509, 25, 4)), REGISTER_CASE(DSR, plain(0x350B, -1)),
      REGISTER_CASE(SP, plain(0x350D, 30, 16)), REGISTER_CASE(EA, plain(0x350E, 31, 16)),
      REGISTER_CASE(R0, general(0, 1)), REGISTER_CASE(R1, general(1, 1)), REGISTER_CASE(R2, general(2, 1)),
      REGISTER_CASE(R3, general(3, 1)), REGISTER_CASE(R4, general(4, 1)), REGISTER_CASE(R5, general(5, 1)),
      REGISTER_CASE(R6, general(6, 1)), REGISTER_CASE(R7, general(7, 1)), REGISTER_CASE(R8, general(8, 1)),
      REGISTER_CASE(R9, general(9, 1)), REGISTER_CASE(R10, general(10, 1)), REGISTER_CASE(R11, general(11, 1)),
      REGISTER_CASE(R12, general(12, 1)), REGISTER_CASE(R13, general(13, 1)), REGISTER_CASE(R14, general(14, 1)),
      REGISTER_CASE(R15, general(15, 1)),
      REGISTER_CASE(ER0, general(0, 2)), REGISTER_CASE(ER2, general(2, 2)), REGISTER_CASE(ER4, general(4, 2)),
      REGISTER_CASE(ER6, general(6, 2)), REGISTER_CASE(ER8, general(8, 2)), REGISTER_CASE(ER10, general(10, 2)),
      REGISTER_CASE(ER12, general(12, 2)), REGISTER_CASE(ER14, general(14, 2)),
      REGISTER_CASE(XR0, general(0, 4)), REGISTER_CASE(XR4, general(4, 4)), REGISTER_CASE(XR8, general(8, 4)),
      REGISTER_CASE(XR12, general(12, 4)), REGISTER_CASE(QR0, general(0, 8)), REGISTER_CASE(QR8, general(8, 8)),
      REGISTER_CASE(BP, general(12, 2)), REGISTER_CASE(FP, general(14, 2)),
      REGISTER_CASE(CR0, copro(0, 1)), REGISTER_CASE(CR1, copro(1, 1)), REGISTER_CASE(CR2, copro(2, 1)),
      REGISTER_CASE(CR3, copro(3, 1)), REGISTER_CASE(CR4, copro(4, 1)), REGISTER_CASE(CR5, copro(5, 1)),
      REGISTER_CASE(CR6, copro(6, 1)), REGISTER_CASE(CR7, copro(7, 1)), REGISTER_CASE(CR8, copro(8, 1)),
      REGISTER_CASE(CR9, copro(9, 1)), REGISTER_CASE(CR10, copro(10, 1)), REGISTER_CASE(CR11, copro(11, 1)),
      REGISTER_CASE(CR12, copro(12, 1)), REGISTER_CASE(CR13, copro(13, 1)), REGISTER_CASE(CR14, copro(14, 1)),
      REGISTER_CASE(CR15, copro(15, 1)),
      REGISTER_CASE(CER0, copro(0, 2)), REGISTER_CASE(CER2, copro(2, 2)), REGISTER_CASE(CER4, copro(4, 2)),
      REGISTER_CASE(CER6, copro(6, 2)), REGISTER_CASE(CER8, copro(8, 2)), REGISTER_CASE(CER10, copro(10, 2)),
      REGISTER_CASE(CER12, copro(12, 2)), REGISTER_CASE(CER14, copro(14, 2)),
      REGISTER_CASE(CXR0, copro(0, 4)), REGISTER_CASE(CXR4, copro(4, 4)), REGISTER_CASE(CXR8, copro(8, 4)),
      REGISTER_CASE(CXR12, copro(12, 4)), REGISTER_CASE(CQR0, copro(0, 8)), REGISTER_CASE(CQR8, copro(8, 8)),
  };
  return all;
}

uint32_t maskOf(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// Distinct values for each case and part, within the part's width on the target.
uint32_t partValue(std::size_t index, std::size_t k, int bits) {
  return static_cast<uint32_t>((index * 0x9E37u + k * 0x2B + 0x1357) & maskOf(bits));
}

// Where part k lies in the value: byte registers one byte each, a plain register whole.
int shiftOf(std::size_t k) { return static_cast<int>(8 * k); }

ULONGLONG valueOf(const Case& c, std::size_t index) {
  ULONGLONG value = 0;
  for (std::size_t k = 0; k < c.parts.size(); ++k)
    value |= static_cast<ULONGLONG>(partValue(index, k, c.parts[k].bits)) << shiftOf(k);
  return value;
}

bool isCoprocessor(const Case& c) { return (c.parts[0].code & 0xFF00) == 0x3700; }
// CR15 is the coprocessor's identification on the simulator, which ignores writes to it.
bool holdsCr15(const Case& c) { return c.parts.back().code == 0x370F; }

int keyOf(const RegisterProbe& probe, const TargetPart& part) { return probe.isSimulator() ? part.sim : part.code; }

}  // namespace

void CheckEveryRegisterRoundTrip(RegisterProbe& probe, bool coprocessorToo) {
  CRegisterCommand command;  // the register state lives in the image and the marks
  for (std::size_t index = 0; index < cases().size(); ++index) {
    const Case& c = cases()[index];
    if (isCoprocessor(c) && (!coprocessorToo || (probe.isSimulator() && holdsCr15(c)))) continue;
    SCOPED_TRACE(c.name);
    const ULONGLONG value = valueOf(c, index);
    probe.takeWrites();
    g_bRegisterImageStale = g_bRegistersModified = g_bPcStale = 0;
    c.set(command, value);
    EXPECT_EQ(command.m_wStatus, TARGET_OK);
    EXPECT_EQ(g_bRegisterImageStale, 1);
    EXPECT_EQ(g_bRegistersModified, 1);
    EXPECT_EQ(g_bPcStale, c.parts[0].code == 0x3505 ? 1 : 0) << "only CSR makes the PC stale";
    RegisterProbe::Writes writes = probe.takeWrites();
    EXPECT_EQ(writes.commands, probe.isSimulator() ? static_cast<int>(c.parts.size()) : 1);
    std::vector<std::pair<int, uint32_t>> expected;
    for (std::size_t k = 0; k < c.parts.size(); ++k) {
      const uint32_t part = static_cast<uint32_t>(value >> shiftOf(k)) & maskOf(c.parts[k].bits);
      expected.emplace_back(keyOf(probe, c.parts[k]), part);
      EXPECT_EQ(probe.peek(c.parts[k]), part) << "part " << k;
    }
    EXPECT_EQ(writes.registers, expected);
    EXPECT_EQ(c.get(command), value);
    EXPECT_EQ(command.m_wStatus, TARGET_OK);
  }
}

void CheckComposedRegisters(RegisterProbe& probe) {
  CRegisterCommand command;
  for (int n = 0; n < 16; ++n) probe.poke({static_cast<WORD>(0x3100 + n), n}, 0x80 + n);
  for (int n = 0; n < 15; ++n) probe.poke({static_cast<WORD>(0x3700 + n), 32 + n}, 0x40 + n);
  g_bRegisterImageStale = 1;
  const int before = probe.bulkReads();
  struct Composed {
    const char* name;
    Get get;
    ULONGLONG expected;
  } composed[] = {
      {"ER0", [](CRegisterCommand& c) { RegER0 r; c.GetER0(r); return ULONGLONG{r.m_value}; }, 0x8180},
      {"ER14", [](CRegisterCommand& c) { RegER14 r; c.GetER14(r); return ULONGLONG{r.m_value}; }, 0x8F8E},
      {"XR4", [](CRegisterCommand& c) { RegXR4 r; c.GetXR4(r); return ULONGLONG{r.m_value}; }, 0x87868584},
      {"QR0", [](CRegisterCommand& c) { RegQR0 r; c.GetQR0(r); return ULONGLONG{r.m_value}; }, 0x8786858483828180},
      {"QR8", [](CRegisterCommand& c) { RegQR8 r; c.GetQR8(r); return ULONGLONG{r.m_value}; }, 0x8F8E8D8C8B8A8988},
      {"BP is ER12", [](CRegisterCommand& c) { RegBP r; c.GetBP(r); return ULONGLONG{r.m_value}; }, 0x8D8C},
      {"FP is ER14", [](CRegisterCommand& c) { RegFP r; c.GetFP(r); return ULONGLONG{r.m_value}; }, 0x8F8E},
      {"CER2", [](CRegisterCommand& c) { RegCER2 r; c.GetCER2(r); return ULONGLONG{r.m_value}; }, 0x4342},
      {"CXR8", [](CRegisterCommand& c) { RegCXR8 r; c.GetCXR8(r); return ULONGLONG{r.m_value}; }, 0x4B4A4948},
      {"CQR0", [](CRegisterCommand& c) { RegCQR0 r; c.GetCQR0(r); return ULONGLONG{r.m_value}; }, 0x4746454443424140},
  };
  for (const Composed& c : composed) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.get(command), c.expected);
    EXPECT_EQ(command.m_wStatus, TARGET_OK);
  }
  EXPECT_EQ(probe.bulkReads() - before, 1);
}

void CheckPswFields(RegisterProbe& probe) {
  CRegisterCommand command;
  const TargetPart psw{0x3600, 26};
  probe.poke(psw, 0xA5);
  g_bRegisterImageStale = 1;
  struct Read {
    const char* name;
    Get get;
    ULONGLONG expected;
  } reads[] = {
      {"C", [](CRegisterCommand& c) { RegC r; c.GetC(r); return ULONGLONG{r.m_value}; }, 1},
      {"Z", [](CRegisterCommand& c) { RegZ r; c.GetZ(r); return ULONGLONG{r.m_value}; }, 0},
      {"S", [](CRegisterCommand& c) { RegS r; c.GetS(r); return ULONGLONG{r.m_value}; }, 1},
      {"OV", [](CRegisterCommand& c) { RegOV r; c.GetOV(r); return ULONGLONG{r.m_value}; }, 0},
      {"MIE", [](CRegisterCommand& c) { RegMIE r; c.GetMIE(r); return ULONGLONG{r.m_value}; }, 0},
      {"HC", [](CRegisterCommand& c) { RegHC r; c.GetHC(r); return ULONGLONG{r.m_value}; }, 1},
      {"ELEVEL", [](CRegisterCommand& c) { RegELEVEL r; c.GetELEVEL(r); return ULONGLONG{r.m_value}; }, 1},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(std::string("read ") + r.name);
    EXPECT_EQ(r.get(command), r.expected);
  }
  struct Write {
    const char* name;
    Set set;
    uint32_t before, written;
  } writes[] = {
      {"C 1", [](CRegisterCommand& c, ULONGLONG) { c.SetC(RegC(1)); }, 0x40, 0xC0},
      {"Z 0", [](CRegisterCommand& c, ULONGLONG) { c.SetZ(RegZ(0)); }, 0xFF, 0xBF},
      {"S 1", [](CRegisterCommand& c, ULONGLONG) { c.SetS(RegS(1)); }, 0x00, 0x20},
      {"OV 1", [](CRegisterCommand& c, ULONGLONG) { c.SetOV(RegOV(1)); }, 0x00, 0x10},
      {"MIE 1", [](CRegisterCommand& c, ULONGLONG) { c.SetMIE(RegMIE(1)); }, 0x00, 0x08},
      {"HC 0", [](CRegisterCommand& c, ULONGLONG) { c.SetHC(RegHC(0)); }, 0xFF, 0xFB},
      {"ELEVEL 2", [](CRegisterCommand& c, ULONGLONG) { c.SetELEVEL(RegELEVEL(2)); }, 0xFF, 0xFE},
      {"Z 3 is cut to its bit: C stays", [](CRegisterCommand& c, ULONGLONG) { c.SetZ(RegZ(3)); }, 0x00, 0x40},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(std::string("write ") + w.name);
    probe.poke(psw, w.before);
    g_bRegisterImageStale = 0;  // the field write reads the target's PSW all the same
    const int before = probe.bulkReads();
    probe.takeWrites();
    w.set(command, 0);
    EXPECT_EQ(command.m_wStatus, TARGET_OK);
    EXPECT_EQ(probe.bulkReads() - before, 1);
    RegisterProbe::Writes sent = probe.takeWrites();
    EXPECT_EQ(sent.registers, (std::vector<std::pair<int, uint32_t>>{{keyOf(probe, psw), w.written}}));
    EXPECT_EQ(probe.peek(psw), w.written);
    EXPECT_EQ(g_RegisterImage.PSW, w.written) << "the image keeps the composed PSW";
    EXPECT_EQ(g_bRegisterImageStale, 1);
  }
}

void CheckReadsShareOneBulkRead(RegisterProbe& probe) {
  CRegisterCommand command;
  g_bRegisterImageStale = 1;
  const int start = probe.bulkReads();
  RegR3 r3;
  RegLR lr;
  RegDSR dsr;
  RegQR8 qr8;
  RegR0 r0;
  command.GetR3(r3).GetLR(lr).GetDSR(dsr).GetQR8(qr8);
  EXPECT_EQ(command.m_wStatus, TARGET_OK);
  EXPECT_EQ(probe.bulkReads() - start, 1) << "four reads, one bulk read";
  command.SetR0(RegR0(0x12)).GetLR(lr).GetR0(r0);
  EXPECT_EQ(r0.m_value, 0x12);
  EXPECT_EQ(probe.bulkReads() - start, 2) << "a write makes the next read ask again";
}
