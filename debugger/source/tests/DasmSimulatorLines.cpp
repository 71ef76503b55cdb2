// The line builders' edge cases on the same small image in the simulator's code memory
// (the simulator refuses no read, so the refused-read case is the emulator's alone).
#include <gtest/gtest.h>

#include "DasmBench.h"
#include "DasmLineCases.h"
#include "SimTarget.h"

using namespace dasm;

namespace {

struct SimImage : SimTarget {
  CodeMemoryParts parts{app(), ImageSetup()};
  DWORD savedCodeEnd = g_dwCodeEnd;

  SimImage() {
    g_dwCodeEnd = kCodeEnd;
    std::vector<BYTE> bytes = ImageBytes();
    sim().WriteCodeMemory(0, static_cast<uint32_t>(bytes.size()), bytes.data());
    app().m_pCodeMem = parts.memory.get();
    AddImageSymbols(app().m_DbgInfo);
  }
  ~SimImage() {
    app().m_pCodeMem = nullptr;
    g_dwCodeEnd = savedCodeEnd;
  }
};

}  // namespace

TEST(DasmSimulator, LineBuildersOverTheEdgeCases) {
  for (const LineCase& c : kLineCases) {
    if (c.failReads) continue;
    for (const bool withCode : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withCode ? " (with object code)" : ""));
      SimImage b;
      CDasmDoc doc;
      ExpectLine(doc, c, withCode);
    }
  }
}

TEST(DasmSimulator, StepBackwardOverATwoWordInstruction) {
  SimImage b;
  CDasmDoc doc;
  DWORD address = 0x0008;
  EXPECT_EQ(doc.GetDisassembler()->StepBackward(address), 4);
  EXPECT_EQ(address, 0x0004u);
  EXPECT_EQ(doc.CountLines(CCodeAddress(0), CCodeAddress(0x0010), FALSE), 6);
}
