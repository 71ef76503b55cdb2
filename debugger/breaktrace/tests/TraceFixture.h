// What the trace window's tests share: the application with a code map over 0-0xFFFF, a
// program whose one unit has lines in "call.c", a fake trace memory, and disassembly
// from a table of code words.
#pragma once

#include <memory>

#include "FakeTraceMemory.h"
#include "MapFixtures.h"
#include "SourceFixture.h"
#include "TableDasm.h"
#include "breaktrace/TraceDoc.h"
#include "resources/VexoResourceSet.h"
#include "shell/DclLimits.h"
#include "target/AddressRanges.h"

// "call.c": line 3 has code at 0x100-0x103, line 4 at 0x104 to the unit's end 0x1FF.
inline const char* kCallSource = "int square(int x);\n\n\t  return x * x;\nint main(void) { return square(3); }\n";

struct TraceFixture : SourceFixture {
  CVexoResourceSet resources{StringLanguage::English};
  ScopedMaps maps{{{0, 0xFFFF, MAP_USER_CODE}}, {}, {}};
  DclLimitValues savedLimits = DclLimits;
  FakeTraceMemory memory;

  std::string path(const std::string& name) const { return f.path(name); }

  TraceFixture() {
    AfxSetResourceSet(&resources);
    DclLimits.codeEnd = 0xFFFFF;
    write("call.c", kCallSource);
    load({{"call", {{"call.c", 4}}, {{1, 3, 0x100}, {1, 4, 0x104}}, 0x100, 0x1FF}});
    g_strProgramName = "call";
  }
  ~TraceFixture() {
    g_strProgramName.Empty();
    g_strTraceFileName.Empty();
    DclLimits = savedLimits;
    AfxSetResourceSet(nullptr);
  }
  // A document on the fake memory whose disassembler knows NOP at 0x100, 0x104 and 0x50.
  std::unique_ptr<CTraceDoc> document() {
    auto doc = std::make_unique<CTraceDoc>();
    doc->SetSource(&memory);
    auto dasm = std::make_unique<TableDasm>();
    for (DWORD at : {0x100u, 0x104u, 0x50u}) dasm->place(at, {0xFE8F});
    doc->SetDisassembler(std::move(dasm));
    return doc;
  }
};
