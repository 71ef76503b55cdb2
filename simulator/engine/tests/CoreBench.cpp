#include "CoreBench.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "Asm.h"
#include "SourceRun.h"

namespace {

// Register numbers by name; pairs (ERn) are handled apart.
int registerNumber(const std::string& name) {
  static const char* const kNames[] = {"PC",    "LR",    "ELR1", "ELR2",  "ELR3",  "CSR",   "LCSR", "ECSR1",
                                       "ECSR2", "ECSR3", "PSW",  "EPSW1", "EPSW2", "EPSW3", "SP",   "EA"};
  if (name.size() > 1 && name[0] == 'R' && isdigit(static_cast<unsigned char>(name[1])))
    return std::stoi(name.substr(1));
  if (name.rfind("CR", 0) == 0) return 32 + std::stoi(name.substr(2));
  for (int i = 0; i < 16; ++i)
    if (name == kNames[i]) return 16 + i;
  return -1;
}

}  // namespace

std::vector<uint16_t> assembleAt(uint32_t origin, const std::string& lines) {
  char at[16];
  std::snprintf(at, sizeof at, "%05XH", origin);
  kasmo::test::SourceRun run(
      "        TYPE (M620)\n        NOROMWIN\n        CSEG AT " + std::string(at) + "\n" + lines + "\n        END\n",
      {"/NPR", "/NO", "/F", "/ZE0"});
  EXPECT_EQ(run.messages(), "") << lines;
  std::vector<uint8_t> bytes;
  for (const kasmo::ContentRecord& r : run.a.content.finished)
    bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
  std::vector<uint16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
  return words;
}

CoreBench::CoreBench(const std::string& family, const std::string& memoryLines)
    : ChipEngine("[CORE]\nFAMILY_ID=" + family + "\n[MEMORY]\nNAME=Fennet.dll\n" + memoryLines +
                 "[DEBUG]\nNAME=Grisk.dll\n[COPRO]\nNAME=Harlo.dll\nCOPRO_ID=33\n") {
  EXPECT_TRUE(engine->GetSetupErrors().empty());
  EXPECT_EQ(engine->m_SetCodeMemorySize(0, 0x3FFFF), 0);
  EXPECT_EQ(engine->m_SetDataMemorySize(0, 0x3FFFF), 0);
  const uint32_t first[] = {0}, last[] = {0x3FFFF};
  const uint8_t attribute[] = {1};
  EXPECT_EQ(engine->m_SetMappingPIO(1, first, last, attribute), 0);
}

void CoreBench::load(uint32_t address, const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) bytes.insert(bytes.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
  ASSERT_EQ(engine->m_WriteCodeMemory(address, static_cast<uint32_t>(bytes.size()), bytes.data()), 0);
  const uint8_t vectors[] = {0x00, 0x8F, static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8)};
  ASSERT_EQ(engine->m_WriteCodeMemory(0, 4, vectors), 0);
  // Memory outlives the engine (the plug-in's banks are the process's): clear what the
  // cases use, data and stack, and the same offsets in general memory.
  const std::vector<uint8_t> zeros(0x1000, 0);
  ASSERT_EQ(engine->m_WriteDataMemory(0x8000, 0x1000, zeros.data()), 0);
  ASSERT_EQ(engine->m_WriteDataMemory(0x18000, 0x1000, zeros.data()), 0);
  ASSERT_EQ(engine->m_SimReset(), 0);
  engine->m_WriteReg(sim::kRegCSR, address >> 16);
  for (int cr = 0; cr < 15; ++cr) engine->m_WriteReg(sim::kRegCR0 + cr, 0);
}

uint32_t CoreBench::value(const std::string& name) {
  uint8_t byte = 0;
  if (name[0] == '[' || name[0] == '{') {
    uint32_t address = std::stoul(name.substr(1), nullptr, 16);
    if (name[0] == '{')
      engine->m_ReadCodeMemory(address, 1, &byte);
    else
      engine->m_ReadDataMemory(address, 1, &byte);
    return byte;
  }
  if (name == "DSR") return engine->m_GetDSR();
  if (name == "status") return engine->GetSimRun();
  uint32_t v = 0;
  if (name.rfind("ER", 0) == 0) {
    int n = std::stoi(name.substr(2));
    uint32_t high = 0;
    engine->m_ReadReg(n, &v);
    engine->m_ReadReg(n + 1, &high);
    return v | high << 8;
  }
  int number = registerNumber(name);
  EXPECT_GE(number, 0) << name;
  if (number >= 0) {
    EXPECT_EQ(engine->m_ReadReg(number, &v), 0) << name;
  }
  return v;
}

void CoreBench::set(const std::string& assignments) {
  std::istringstream in(assignments);
  std::string item;
  while (in >> item) {
    std::size_t eq = item.find('=');
    std::string name = item.substr(0, eq);
    uint32_t v = std::stoul(item.substr(eq + 1), nullptr, 0);
    uint8_t byte = static_cast<uint8_t>(v);
    if (name[0] == '[')
      engine->m_WriteDataMemory(std::stoul(name.substr(1), nullptr, 16), 1, &byte);
    else if (name[0] == '{')
      engine->m_WriteCodeMemory(std::stoul(name.substr(1), nullptr, 16), 1, &byte);
    else if (name == "DSR")
      engine->m_SetDSR(byte);
    else if (name.rfind("ER", 0) == 0) {
      int n = std::stoi(name.substr(2));
      engine->m_WriteReg(n, v & 0xFF);
      engine->m_WriteReg(n + 1, v >> 8);
    } else {
      int number = registerNumber(name);
      ASSERT_GE(number, 0) << name;
      engine->m_WriteReg(number, v);
    }
  }
}

std::string CoreBench::differences(const std::string& expectations) {
  std::istringstream in(expectations);
  std::string item, out;
  while (in >> item) {
    std::size_t eq = item.find('=');
    std::string name = item.substr(0, eq);
    uint32_t want = std::stoul(item.substr(eq + 1), nullptr, 0), got = value(name);
    if (got != want) {
      char text[96];
      std::snprintf(text, sizeof text, " %s=0x%X (want 0x%X)", name.c_str(), got, want);
      out += text;
    }
  }
  return out;
}

uint32_t CoreBench::step() {
  uint32_t before = 0, count = 0;
  engine->m_GetCount(&before);
  int64_t first = engine->GetCoreCycles();
  for (int guard = 0; guard < 1000; ++guard) {
    engine->m_Execute();
    engine->m_GetCount(&count);
    if (count != before && engine->GetWaitCycleCount() <= 0) break;
    if (engine->GetSimRun() != 0 && engine->GetSimRun() != 7 && engine->GetSimRun() != 3) break;
  }
  return static_cast<uint32_t>(engine->GetCoreCycles() - first);
}
