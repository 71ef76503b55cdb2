#include "target/SystemCommand.h"

#include <algorithm>
#include <vector>

#include "Gamtel.h"

namespace {

constexpr WORD kSystemRamBlock = 1024;

using TestCommand = int (CGamtel::*)(uint16_t*, uint8_t*, uint16_t*, uint16_t*);
constexpr TestCommand kTests[] = {&CGamtel::vamro_t1, &CGamtel::vamro_t2, &CGamtel::vamro_t3,
                                  &CGamtel::vamro_t4, &CGamtel::vamro_t5, &CGamtel::vamro_t6,
                                  &CGamtel::vamro_t7, &CGamtel::vamro_t8, &CGamtel::vamro_t9};

}  // namespace

CSystemCommand& CSystemCommand::WriteSystemRam(DWORD address, WORD count, const BYTE* bytes) {
  send([=](CGamtel& ice, WORD* s) { return ice.sysram_wr(address, count, bytes, s); });
  return *this;
}

CSystemCommand& CSystemCommand::ReadSystemRamByte(DWORD address, BYTE* byte) {
  std::vector<uint8_t> buffer(kSystemRamBlock + 1, 0);
  WORD got = 0;
  if (send([&](CGamtel& ice, WORD* s) { return ice.sysram_rd(address, 1, s, &got, buffer.data()); })) *byte = buffer[0];
  return *this;
}

CSystemCommand& CSystemCommand::CompareSystemRam(DWORD address, WORD value1, WORD value2, WORD value3,
                                                 DWORD* result) {
  DWORD value = 0;
  if (send([&](CGamtel& ice, WORD* s) { return ice.sysram_cmp(address, value1, value2, value3, s, &value); }))
    *result = value;
  return *this;
}

CSystemCommand& CSystemCommand::FillSystemRam(DWORD address, WORD count, BYTE value) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) return *this;
  const std::vector<uint8_t> block(kSystemRamBlock, value);
  for (DWORD done = 0; done < count;) {
    const WORD n = static_cast<WORD>(std::min<DWORD>(kSystemRamBlock, count - done));
    WriteSystemRam(address + done, n, block.data());
    done += n;
  }
  return *this;
}

CSystemCommand& CSystemCommand::StartSelfTest(BYTE test) {
  send([=](CGamtel& ice, WORD* s) { return ice.slftest(test, s); });
  return *this;
}

CSystemCommand& CSystemCommand::CheckSelfTest(WORD* state) {
  BYTE value = 0;
  if (send([&](CGamtel& ice, WORD* s) { return ice.slftest_chk(s, &value); })) *state = value;
  return *this;
}

CSystemCommand& CSystemCommand::SetRtos(WORD setting) {
  send([=](CGamtel& ice, WORD* s) { return ice.RTOS(setting, s); });
  return *this;
}

CSystemCommand& CSystemCommand::PortIn(DWORD address, BYTE width, WORD* value) {
  WORD read = 0;
  if (send([&](CGamtel& ice, WORD* s) { return ice.io_in(address, width, s, &read); })) *value = read;
  return *this;
}

CSystemCommand& CSystemCommand::PortOut1(DWORD address, BYTE width, WORD count, const WORD* values) {
  send([=](CGamtel& ice, WORD* s) { return ice.io_out1(address, width, count, values, s); });
  return *this;
}

CSystemCommand& CSystemCommand::PortOut2(DWORD address, BYTE width, WORD count, const WORD* values) {
  send([=](CGamtel& ice, WORD* s) { return ice.io_out2(address, width, count, values, s); });
  return *this;
}

CSystemCommand& CSystemCommand::PortOut2End(BYTE* result) {
  BYTE value = 0;
  if (send([&](CGamtel& ice, WORD* s) { return ice.io_out2_trm(s, &value); })) *result = value;
  return *this;
}

CSystemCommand& CSystemCommand::EmulatorTest(int test, BYTE* byte, WORD* first, WORD* second) {
  SetStatus(TARGET_OK);
  if (test < 1 || test > 9) return *this;
  BYTE b = 0;
  WORD f = 0, s2 = 0;
  if (send([&](CGamtel& ice, WORD* s) { return (ice.*kTests[test - 1])(s, &b, &f, &s2); })) {
    *byte = b;
    *first = f;
    *second = s2;
  }
  return *this;
}
