// The SFR variables that a load with C debug information derives from the reserved data
// symbols, the SFR map, the SFR name table and the SFR areas.
#include <gtest/gtest.h>

#include <fstream>

#include "AbsFileFixture.h"
#include "DclSource.h"
#include "TrgFixture.h"
#include "files/DeviceDefinition.h"
#include "files/SfrVariables.h"
#include "platform/Text.h"
#include "target/SfrInfo.h"

namespace {

using platform::format;

constexpr DWORD kLoadDebugInfo = 0x04;

// One register per rule: B1 a byte (byte access), W1 a word (word access marks the
// name), Z1 and Z2 a pair at one address (the first marked, with a byte read but no word
// read), N1 a byte write only, O1 outside the map and the areas, T0/T1 inside area TMR,
// PORT named like an area but outside it, BACK named like an area that ends before it
// starts, and Q1 (added apart) a reserved register that the name table does not know.
constexpr const char* kDefinition =
    "#CORE \"J5\"\n#RAM 0, 0FFFFH\nSFR 0F000H, 0FFFFH\n"
    "#DEFDATA\nB1 0F000H\nW1 0F002H\nZ1 0F008H\nZ2 0F008H\nN1 0F006H\nO1 0E000H\nT0 0F100H\nT1 0F101H\nPORT 0F300H\nBACK 0F400H\n"
    "#ACCESS\n0F000H : --RW 0 0\n0F002H : RW-- 0 0\n0F008H : -WR- 0 0\n0F006H : ---W 0 0\n0F100H : --RW 0 0\n"
    "0F00AH : ---W 0 0\n";

// The SFR variable of that name: "size@segment:address" and its type elements.
std::string variable(QuarnJ5& store, const char* name) {
  if (!store.findGlobal(name)) return "none";
  resultVarRecord r = store.getVariableRecord();
  std::string out = format("%u@%02X:%04X %d/%02X", static_cast<unsigned>(r.size), r.segment,
                           static_cast<unsigned>(r.address), r.firstAttr, r.attrFlags);
  for (POSITION pos = r.type.GetHeadPosition(); pos;) {
    const Hierarchy& h = r.type.GetNext(pos);
    out += format(" [%d %d]", h.kind, h.value1);
  }
  return out;
}

struct SfrFixture : TrgFixture {
  explicit SfrFixture(const char* definition = kDefinition) {
    app->m_nCoreFamily = 4;
    app->m_pSfrAreas = new CSfrAreaInfoCollection;
    app->m_pSfrAreas->AddTail(CSfrInfoNode{"TMR", CDataAddress(0xF100), CDataAddress(0xF10F)});
    app->m_pSfrAreas->AddTail(CSfrInfoNode{"PORT", CDataAddress(0xF200), CDataAddress(0xF203)});
    app->m_pSfrAreas->AddTail(CSfrInfoNode{"BACK", CDataAddress(0xF400), CDataAddress(0xF3FF)});
    CDclSource source = CDclSource::FromText(definition, "CHIP.DCL");
    EXPECT_TRUE(ApplyDeviceDefinition(*app, source)) << messages();
    if (definition != kDefinition) return;
    symInfo q;
    q.type = 1;
    q.value = 0xF00A;
    q.name = "Q1";
    app->m_DbgInfo.setRsrvSym(q);
  }
};

TEST(SfrVariables, EachRuleOfTheDerivation) {
  SfrFixture f;
  EXPECT_EQ(DeriveSfrVariables(*f.app, f.app->m_DbgInfo, kLoadDebugInfo), 1);
  EXPECT_EQ(f.app->m_bCDebugInfo, 1);
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"B1", "1@00:F000 1/42 [0 0]"},       // byte access, mark 0
      {"W1", "2@00:F002 1/42 [0 8]"},       // word read, mark 2
      {"Z1", "none"},                       // mark 2 with a byte read only
      {"Z2", "1@00:F008 1/42 [0 0]"},       // its twin, mark 0
      {"N1", "none"},                       // mark 0 without a byte read
      {"O1", "none"},                       // no map record, no area
      {"Q1", "1@00:F00A 1/42 [0 0]"},       // not in the name table: a byte, whatever its access
      {"T0", "none"},                       // inside an area: the area is the variable
      {"TMR", "16@00:F100 1/42 [1 16] [0 0]"},
      {"PORT", "4@00:F200 1/42 [1 4] [0 0]"},  // named like the area, outside it
      {"BACK", "none"},                     // an area whose start lies above its end
  };
  for (const Case& c : cases) EXPECT_EQ(variable(f.app->m_DbgInfo, c.name), c.expected) << c.name;
}

TEST(SfrVariables, NothingWithoutDebugInformationOrReservedSymbols) {
  {
    SfrFixture f;
    DeriveSfrVariables(*f.app, f.app->m_DbgInfo, 0x03);
    EXPECT_EQ(f.app->m_bCDebugInfo, 0);
    EXPECT_EQ(variable(f.app->m_DbgInfo, "B1"), "none");
  }
  {
    SfrFixture f("#CORE \"J5\"\n#RAM 0, 0FFFFH\nSFR 0F000H, 0FFFFH\n");
    EXPECT_EQ(DeriveSfrVariables(*f.app, f.app->m_DbgInfo, kLoadDebugInfo), 1);
    EXPECT_EQ(variable(f.app->m_DbgInfo, "TMR"), "none");
  }
}

// A load derives them at its module end, and only when it read C debug records.
TEST(SfrVariables, DerivedAtTheModuleEndOfALoadWithCDebugRecords) {
  for (bool cRecords : {false, true}) {
    SCOPED_TRACE(cRecords ? "with C debug records" : "without");
    SfrFixture f;
    AbsBuilder file = OneUnit([&](AbsBuilder& b) {
      if (cRecords) b.cSection(0).cDebug(0, {}).cSection(3);
    });
    std::string path = f.path("prog.abs");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    FakeProgramMemories memories;
    CAbsFileReader reader(path, 0x4F, CCodeAddress(0), CCodeAddress(0xFFFFF), memories.memories());
    ASSERT_EQ(reader.Load(), 1) << f.messages();
    EXPECT_EQ(variable(f.app->m_DbgInfo, "B1"), cRecords ? "1@00:F000 1/42 [0 0]" : "none");
    EXPECT_EQ(variable(f.app->m_DbgInfo, "TMR"), cRecords ? "16@00:F100 1/42 [1 16] [0 0]" : "none");
    g_strProgramName.Empty();
  }
}

}  // namespace
