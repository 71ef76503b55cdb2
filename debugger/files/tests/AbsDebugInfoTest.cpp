// The debug information of a program built by Kasmo and Trel from a C unit (as the
// compiler writes it, with its debug directives) and an assembler unit: what the load
// registers, read back through the stores, which read the C entries again from the file
// at the offsets the reader passed.
#include <gtest/gtest.h>

#include "AbsFileFixture.h"
#include "lumevo/CJ5AnlyExp.h"

namespace {

// The evaluator over the loaded stores, with a data memory of a few bytes.
class DataTarget : public CJ5AnlyExp {
 public:
  using CJ5AnlyExp::CJ5AnlyExp;
  std::map<DWORD, BYTE> data;

  int ReadSpaceValue(int, DWORD address, int size, std::uint64_t* value) override {
    return ReadMemoryBytes(1, address, size, value);
  }
  int ReadMemoryBytes(int, DWORD address, int size, std::uint64_t* value) override {
    *value = 0;
    for (int i = size - 1; i >= 0; --i) {
      auto at = data.find(address + i);
      if (at == data.end()) return 0;
      *value = (*value << 8) | at->second;
    }
    return 1;
  }
  int ReadRegister(int, std::uint64_t* value) override {
    *value = 0;
    return 1;
  }
};

std::string line(QuarnJ5& store, DWORD address) {
  if (!store.findLine(address)) return "none";
  lineInfo l = store.getLine();
  return l.unitName.str() + " " + l.fileName.str() + " " + std::to_string(l.lineNo);
}

std::string variable(const resultVarRecord& v) {
  return v.name.str() + " size " + std::to_string(v.size) + " at " + std::to_string(v.segment) + ":" +
         std::to_string(v.address);
}

TEST(AbsFileDebugInfo, ACAndAnAssemblerUnitReadBackThroughTheStores) {
  AbsFixture f;
  ASSERT_EQ(f.loadPath(VEXO_DEBUG_PROGRAM), 1);
  EXPECT_EQ(f.messages(), "");
  EXPECT_TRUE(f.app->m_bAsmDebugInfo);
  EXPECT_TRUE(f.app->m_bCDebugInfo);
  EXPECT_TRUE(f.app->m_bDebugInfoLoaded);
  QuarnJ5& store = f.app->m_DbgInfo;
  // Assembler lines and C lines.
  EXPECT_EQ(line(store, 0x04), "aunit aunit.asm 15");
  EXPECT_EQ(line(store, 0x08), "aunit aunit.asm 16");
  EXPECT_EQ(line(store, 0x0A), "cunit main.c 4");
  EXPECT_EQ(line(store, 0x0C), "cunit main.c 5");
  // Local symbols of the assembler unit; the tools' own "_$" names are not there.
  EXPECT_EQ(f.symbol("LOOP", SYM_CLASS_LOCAL | 0x1FFF), "0 0 8 0");
  EXPECT_EQ(f.symbol("_$$WINVAL", SYM_CLASS_LOCAL | 0x1FFF), "");
  // The C entries, read again from the file.
  ASSERT_TRUE(store.findGlobal("counter"));
  EXPECT_EQ(variable(store.getVariableRecord()), "counter size 2 at 0:" + std::to_string(0xEFFE));
  EXPECT_TRUE(store.findGlobal("main"));
  ASSERT_TRUE(store.findFuncName(0x0C));
  EXPECT_EQ(store.getFuncName().str(), "main");
  ASSERT_TRUE(store.findArgument("arg", 0x0C));
  EXPECT_EQ(variable(store.getVariableRecord()), "arg size 2 at 0:0");
  ASSERT_TRUE(store.findLocal("i", 0x0C));
  EXPECT_EQ(variable(store.getVariableRecord()), "i size 2 at 0:2");
  ASSERT_TRUE(store.findStruct("point", 0x0C));
  EXPECT_EQ(store.getSuUnEnumRecord()->memberCount, 2);
  EXPECT_EQ(store.getSuUnEnumRecord()->size, 4u);
  EXPECT_TRUE(store.findTypedef("count_t", 0x0C));
  ASSERT_TRUE(store.findLabel("done", 0x0C));
  ASSERT_EQ(store.getLabel()->GetCount(), 1);
  ASSERT_EQ(store.getLabel()->GetHead().labels.GetCount(), 1);
  EXPECT_EQ(store.getLabel()->GetHead().labels.GetHead().address, 0x10u);
  // The evaluator finds the global through the stores and reads it from the target.
  DataTarget target(&store);
  target.data = {{0xEFFE, 0x34}, {0xEFFF, 0x12}};
  ASSERT_EQ(target.ExpWatch("counter + 1", 0x0C, EXP_MODE_C), 1) << target.GetErrNo();
  EXPECT_EQ(target.GetWatch()->value, 0x1235u);
  funcBlkInfo* main = store.getFuncInfo("main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->startAdr, 0x0Au);
}

}  // namespace
