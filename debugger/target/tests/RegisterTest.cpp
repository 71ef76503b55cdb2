// The register command on an emulator: the family of every register, the bulk read and
// its failures, and the program counter.
#include <gtest/gtest.h>

#include "RegisterFamily.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"

namespace {

// The scripted emulator's registers, seen from beside the link.
class FakeRegisterProbe : public RegisterProbe {
 public:
  explicit FakeRegisterProbe(FakeIce& ice) : m_ice(ice) {}
  bool isSimulator() const override { return false; }
  uint32_t peek(const TargetPart& part) override { return model().values[part.code]; }
  void poke(const TargetPart& part, uint32_t value) override { model().values[part.code] = value; }
  Writes takeWrites() override {
    Writes writes;
    writes.commands = m_ice.count(kFakeRegWr) - m_commands;
    m_commands = m_ice.count(kFakeRegWr);
    writes.registers.assign(model().writes.begin() + static_cast<std::ptrdiff_t>(m_seen), model().writes.end());
    m_seen = model().writes.size();
    return writes;
  }
  int bulkReads() const override { return m_ice.count(kFakeRegRd); }

 private:
  FakeRegisterModel& model() { return m_ice.model<FakeRegisterModel>(); }
  FakeIce& m_ice;
  int m_commands = 0;
  std::size_t m_seen = 0;
};

// A bench with the emulator linked and the coprocessor as asked.
struct RegisterBench : TargetBench {
  explicit RegisterBench(bool coprocessor = true) {
    useEmulator(7);
    app().m_bHasCoprocessor = coprocessor;
  }
  FakeRegisterModel& regs() { return ice.model<FakeRegisterModel>(); }
  CRegisterCommand command;
};

}  // namespace

TEST(RegisterCommand, EveryRegisterWrittenAndReadBackOnTheEmulator) {
  RegisterBench b;
  FakeRegisterProbe probe(b.ice);
  CheckEveryRegisterRoundTrip(probe, true);
}

TEST(RegisterCommand, ComposedRegistersPswFieldsAndSharedBulkReadsOnTheEmulator) {
  RegisterBench b;
  FakeRegisterProbe probe(b.ice);
  CheckComposedRegisters(probe);
  CheckPswFields(probe);
  CheckReadsShareOneBulkRead(probe);
  EXPECT_TRUE(b.boxTexts().empty());
}

TEST(RegisterCommand, WithoutCoprocessorTheBulkReadAsksTheCoreOnlyAndKeepsTheCoprocessorImage) {
  RegisterBench b(false);
  b.regs().values[0x3705] = 0x11;
  g_RegisterImage.CR[5] = 0x77;
  g_RegisterImage.CER[2] = 0x7777;
  g_bRegisterImageStale = 1;
  RegCR5 cr5;
  RegCER4 cer4;
  b.command.GetCR5(cr5).GetCER4(cer4);
  EXPECT_EQ(b.command.m_wStatus, TARGET_OK);
  EXPECT_EQ(cr5.m_value, 0x77);
  EXPECT_EQ(cer4.m_value, 0x7777);
  const FakeBytes expected = {0x00, 0x20, 0x36, 0x00, 0x36, 0x02, 0x36, 0x03, 0x36, 0x04, 0x35, 0x00, 0x35, 0x01,
                              0x35, 0x02, 0x35, 0x03, 0x35, 0x0D, 0x35, 0x0E, 0x35, 0x05, 0x35, 0x06, 0x35, 0x07,
                              0x35, 0x08, 0x35, 0x09, 0x35, 0x0B, 0x31, 0x00, 0x31, 0x01, 0x31, 0x02, 0x31, 0x03,
                              0x31, 0x04, 0x31, 0x05, 0x31, 0x06, 0x31, 0x07, 0x31, 0x08, 0x31, 0x09, 0x31, 0x0A,
                              0x31, 0x0B, 0x31, 0x0C, 0x31, 0x0D, 0x31, 0x0E, 0x31, 0x0F};
  EXPECT_EQ(b.ice.lastRequest(kFakeRegRd), expected);
}

// A bulk read that fails keeps the image and its mark, so the next read asks again; one
// that brings fewer registers takes them and asks again too.
TEST(RegisterCommand, BulkReadFailuresKeepTheImageAndItsMark) {
  struct Case {
    const char* name;
    FakeFault fault;
    WORD status;
    UINT message;  // 0: none
    BYTE psw;      // the image's PSW afterwards (0x66 before, 0x11 on the target)
    const char* usbMessage = nullptr;
  } cases[] = {
      {"error status", FakeFault::statusWord(0x6201), TARGET_ERROR, IDS_ICE_ERROR_6201, 0x66},
      {"one register more than asked", FakeFault::of(FakeFault::Overlong), TARGET_COMM_FAILED, IDS_COMM_CHECKSUM_ERROR,
       0x66},
      {"a reply cut short", FakeFault::of(FakeFault::Short), TARGET_COMM_FAILED, IDS_COMM_CHECKSUM_ERROR, 0x66},
      {"no reply", FakeFault::of(FakeFault::NoReply), TARGET_COMM_FAILED, 0, 0x66, "USB : Failure to bulk in"},
      {"one register fewer than asked", FakeFault::of(FakeFault::Fewer), TARGET_OK, 0, 0x11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegisterBench b(false);
    b.regs().values[0x3600] = 0x11;
    b.regs().values[0x310F] = 0x99;
    g_RegisterImage.PSW = 0x66;
    g_RegisterImage.R[15] = 0x55;
    g_bRegisterImageStale = 1;
    b.ice.fail(kFakeRegRd, c.fault);
    RegPSW psw(0xEE);
    b.command.GetPSW(psw);
    EXPECT_EQ(b.command.m_wStatus, c.status);
    EXPECT_EQ(psw.m_value, c.status == TARGET_OK ? 0x11 : 0xEE) << "a failed read leaves the caller's value";
    EXPECT_EQ(g_RegisterImage.PSW, c.psw);
    EXPECT_EQ(g_RegisterImage.R[15], 0x55) << "R15, last of the request, was not delivered";
    EXPECT_EQ(g_bRegisterImageStale, 1);
    std::vector<std::string> messages;
    if (c.message) messages.push_back(b.text(c.message));
    if (c.usbMessage) messages.push_back(c.usbMessage);
    EXPECT_EQ(b.boxTexts(), messages);
    b.command.GetPSW(psw);
    EXPECT_EQ(b.ice.count(kFakeRegRd), 2) << "the next read asks again";
    EXPECT_EQ(g_RegisterImage.R[15], 0x99);
    EXPECT_EQ(g_bRegisterImageStale, 0);
  }
}

TEST(RegisterCommand, RefusedWriteSetsNoMark) {
  RegisterBench b;
  b.ice.fail(kFakeRegWr, FakeFault::statusWord(0x6201));
  b.command.SetER0(RegER0(0x1234));
  EXPECT_EQ(b.command.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ICE_ERROR_6201)});
  EXPECT_EQ(CacheMarkValues(), std::vector<BOOL>(8, 0));
  EXPECT_TRUE(b.regs().writes.empty());
}

TEST(RegisterCommand, ProgramCounterHasItsOwnMarkReadAndWrite) {
  RegisterBench b;
  CPcAddress pc;
  // The whole linear address goes to the emulator; the register image becomes stale.
  b.command.SetPC(CPcAddress(0x1234, 0x35));
  EXPECT_EQ(b.command.m_wStatus, TARGET_OK);
  EXPECT_EQ(b.regs().pc, 0x351234u);
  EXPECT_EQ(g_bRegisterImageStale, 1);
  // A refused write keeps the PC that SetPC stored, and marks the image all the same.
  g_bRegisterImageStale = 0;
  b.ice.fail(kFakePcWr, FakeFault::statusWord(0x6201));
  b.command.SetPC(CPcAddress(0x4444, 1));
  EXPECT_EQ(b.command.m_wStatus, TARGET_ERROR);
  EXPECT_EQ(g_bRegisterImageStale, 1);
  b.command.GetPC(pc);
  EXPECT_EQ(pc.GetLinear(), 0x14444u);
  EXPECT_EQ(b.ice.count(kFakePcRd), 0);
  // A failed read keeps the previous PC, clears the mark and is not repeated.
  b.regs().pc = 0x20100;
  g_bPcStale = 1;
  b.ice.fail(kFakePcRd, FakeFault::of(FakeFault::Short));
  b.command.GetPC(pc);
  EXPECT_EQ(b.command.m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(pc.GetLinear(), 0x14444u);
  EXPECT_EQ(g_bPcStale, 0);
  b.command.GetPC(pc);
  EXPECT_EQ(b.command.m_wStatus, TARGET_OK);
  EXPECT_EQ(b.ice.count(kFakePcRd), 1);
  // Writing CSR, the PC's segment, makes the next GetPC read it.
  b.command.SetCSR(RegCSR(2));
  b.command.GetPC(pc);
  EXPECT_EQ(b.ice.count(kFakePcRd), 2);
  EXPECT_EQ(pc.GetLinear(), 0x20100u);
}
