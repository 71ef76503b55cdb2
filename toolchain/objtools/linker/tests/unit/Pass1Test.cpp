// Pass 1 driven on object files built here, with the symbol table inspected afterwards:
// segment parts, communals, references and the removal of unreferenced segments.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Driver.h"
#include "Link.h"
#include "Memdesc.h"
#include "Symtab.h"
#include "objtools/ObjectRecord.h"

namespace trel {
namespace {

namespace fs = std::filesystem;
using objtools::RecordBuilder;

// Writes objects record by record into a fresh folder and runs Trel there.
class Pass1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("trel_pass1_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_old = fs::current_path();
    fs::current_path(m_dir);
  }
  void TearDown() override {
    fs::current_path(m_old);
    fs::remove_all(m_dir);
  }

  struct Object {
    std::vector<std::uint8_t> bytes;
    RecordBuilder rec;
    void put(std::uint8_t type, const std::function<void(RecordBuilder&)>& body) {
      rec.begin(type);
      body(rec);
      rec.appendTo(bytes);
    }
  };

  static Object begin(const std::string& name) {
    Object o;
    o.put(objtools::MODULE_HEADER_RECORD, [&](RecordBuilder& b) {
      b.putName(name);
      b.putByte(4);
      b.putByte(0);
      b.putName("ML");
      b.putByte(1);
      b.putWord(0x013D);
      b.putByte(1);
      b.putByte(3);
      b.putZeros(7);
    });
    o.put(objtools::MEMORY_DEFINITION_RECORD, [](RecordBuilder& b) {
      b.putByte(1), b.putWord(0), b.putWord(0x7FFF), b.putByte(MEM_ROM);  // program memory
      b.putWord(0), b.putWord(0xFF);                                       // vectors
      b.putByte(1), b.putWord(0x1000), b.putWord(0x7FFF), b.putByte(1);    // allowed windows
      b.putByte(0), b.putWord(0x1000), b.putWord(0x7FFF);                  // window in force
      b.putByte(1), b.putWord(0xE000), b.putWord(0xEFFF), b.putByte(MEM_RAM);
      b.putWord(0xF000), b.putWord(0xFFFF), b.putWord(0xE000), b.putWord(0xEFFF);
      b.putByte(1), b.putByte(1), b.putByte(0);
    });
    return o;
  }

  static void segment(Object& o, const std::string& name, std::uint8_t type, std::uint32_t size,
                      std::uint16_t number, std::uint8_t align = 1) {
    o.put(objtools::SEGMENT_DEFINITION_RECORD, [&](RecordBuilder& b) {
      b.putByte(0), b.putWord(number), b.putByte(type), b.putWord(0);
      b.putZeros(6);
      b.putZeros(6);
      b.putLong(size), b.putByte(align), b.putWord(0), b.putName(name);
    });
  }

  static void absoluteCode(Object& o, std::uint8_t type = TYPE_CODE) {
    o.put(objtools::SEGMENT_DEFINITION_RECORD, [&](RecordBuilder& b) {
      b.putByte(0), b.putWord(0), b.putByte(type), b.putWord(0);
      b.putByte(2), b.putByte(0), b.putLong(0), b.putByte(2), b.putByte(0), b.putLong(0);
      b.putLong(4), b.putByte(0), b.putWord(0), b.putName("");
    });
  }

  static void publicSymbol(Object& o, const std::string& name, std::uint16_t segment, std::uint32_t value) {
    o.put(objtools::PUBLIC_DEFINITION_RECORD, [&](RecordBuilder& b) {
      b.putByte(0), b.putWord(segment), b.putByte(TYPE_CODE), b.putWord(0), b.putByte(0);
      b.putByte(0), b.putByte(0), b.putLong(value), b.putName(name);
    });
  }

  static void external(Object& o, const std::string& name, std::uint16_t index, std::uint8_t type = TYPE_CODE) {
    o.put(objtools::EXTERNAL_DEFINITION_RECORD, [&](RecordBuilder& b) {
      b.putByte(0), b.putWord(index), b.putByte(type), b.putByte(0), b.putByte(0), b.putName(name);
    });
  }

  static void communal(Object& o, const std::string& name, std::uint16_t number, std::uint32_t size) {
    o.put(objtools::COMMUNAL_DEFINITION_RECORD, [&](RecordBuilder& b) {
      b.putByte(0), b.putWord(number), b.putByte(TYPE_DATA), b.putWord(0), b.putByte(0), b.putByte(0);
      b.putLong(0), b.putLong(size), b.putName(name);
    });
  }

  // A content record of the segment, then one fix-up entry of a CODE value.
  static void reference(Object& o, std::uint16_t fromSegment, std::uint8_t baseKind, std::uint16_t base) {
    o.put(objtools::CONTENT_RECORD, [&](RecordBuilder& b) {
      b.putByte(0), b.putLong(0), b.putWord(fromSegment), b.putByte(TYPE_CODE), b.putWord(0);
    });
    o.put(objtools::FIXUP_RECORD, [&](RecordBuilder& b) {
      b.putWord(0), b.putZeros(4), b.putByte(baseKind), b.putWord(base), b.putZeros(6), b.putByte(TYPE_CODE);
    });
  }

  static void finish(Object& o, const std::string& file) {
    o.put(objtools::MODULE_END_RECORD, [](RecordBuilder& b) { b.putName("m"), b.putWord(0); });
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(o.bytes.data()), o.bytes.size());
  }

  // Runs Trel on the command words; the console text goes to `console`.
  int link(Link& l, std::vector<std::string> words) {
    std::vector<char*> argv{const_cast<char*>("Trel")};
    for (std::string& w : words) argv.push_back(w.data());
    std::FILE* out = std::tmpfile();
    l.out = out;
    l.in = out;
    int status = run_trel(l, static_cast<int>(argv.size()), argv.data());
    std::rewind(out);
    console.clear();
    for (int c; (c = std::fgetc(out)) != EOF;) console += static_cast<char>(c);
    std::fclose(out);
    return status;
  }

  static std::vector<const LinkSymbol*> segments(const Link& l, const std::string& name) {
    std::vector<const LinkSymbol*> out;
    l.symbols.forEach([&](const LinkSymbol& s) {
      if (s.kind == SymbolKind::Segment && s.name == name) out.push_back(&s);
    });
    return out;
  }

  std::string console;

 private:
  fs::path m_dir, m_old;
};

// A part starts at the next multiple of its own alignment, so code and word data keep it.
TEST_F(Pass1Test, SegmentPartsFollowOneAnotherAtTheirAlignment) {
  Object a = begin("a");
  segment(a, "X", TYPE_CODE, 0x11, 1, 1);
  finish(a, "a.obj");
  Object b = begin("b");
  segment(b, "X", TYPE_CODE, 0x20, 1, 3);
  finish(b, "b.obj");
  Link l;
  link(l, {"a.obj", "b.obj", "/LA;"});
  EXPECT_EQ(console.find("Error"), std::string::npos) << console;
  auto parts = segments(l, "X");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->size, 0x38u);
  EXPECT_EQ(parts[0]->alignment, 3);
  EXPECT_FALSE(parts[0]->hasFlag(SEG_PART));
  EXPECT_TRUE(parts[1]->hasFlag(SEG_PART));
  EXPECT_EQ(parts[1]->storage.address - parts[0]->storage.address, 0x18u);
  EXPECT_EQ(parts[1]->ownSize, 0x20u);
}

TEST_F(Pass1Test, CommunalsMergeToTheLargerSizeAndResolveExternals) {
  Object a = begin("a");
  communal(a, "buf", 1, 4);
  external(a, "buf2", 1, TYPE_DATA);
  finish(a, "a.obj");
  Object b = begin("b");
  communal(b, "buf", 1, 16);
  communal(b, "buf2", 2, 2);
  finish(b, "b.obj");
  Link l;
  link(l, {"a.obj", "b.obj;"});
  EXPECT_EQ(console.find("Error"), std::string::npos) << console;
  LinkSymbol* buf = find_global(l.symbols, "buf");
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(buf->kind, SymbolKind::Communal);
  EXPECT_EQ(buf->size, 16u);
  LinkSymbol* buf2 = find_global(l.symbols, "buf2");
  ASSERT_NE(buf2, nullptr);
  EXPECT_EQ(buf2->kind, SymbolKind::Communal);
  EXPECT_EQ(l.moduleExternals[0].at(1), buf2);  // the module's external now leads to the communal
}

// main (absolute code) calls f in segment F; F references G through an external;
// H and the second part of G's name in module c are reached by nothing.
TEST_F(Pass1Test, UnreferencedCodeIsNotLinkedAndPartsAreLaidOutAgain) {
  Object a = begin("a");
  absoluteCode(a);
  segment(a, "F", TYPE_CODE, 8, 1);
  segment(a, "H", TYPE_CODE, 6, 2);
  segment(a, "$$NINITTAB", TYPE_TABLE, 2, 3);
  external(a, "g", 1);
  reference(a, 0, BASE_SEGMENT, 1);
  reference(a, 1, BASE_EXTERNAL, 1);
  reference(a, 1, BASE_SEGMENT, 1);  // a segment's reference to itself
  finish(a, "a.obj");
  Object b = begin("b");
  segment(b, "U", TYPE_CODE, 0x10, 1);  // unreferenced first part of U
  segment(b, "G", TYPE_CODE, 4, 2);
  publicSymbol(b, "g", 2, 0);
  finish(b, "b.obj");
  Object c = begin("c");
  segment(c, "U", TYPE_CODE, 0x0C, 1);  // reached from the init table
  segment(c, "G2", TYPE_CODE, 2, 2);
  finish(c, "c.obj");
  Object d = begin("d");
  segment(d, "$$NINITTAB", TYPE_TABLE, 2, 1);
  reference(d, 1, BASE_SEGMENT, 2);
  segment(d, "U", TYPE_CODE, 0x04, 2);
  finish(d, "d.obj");
  Link l;
  link(l, {"a.obj", "b.obj", "c.obj", "d.obj;"});
  EXPECT_EQ(console.find("Loading error"), std::string::npos) << console;
  auto linked = [&](const std::string& name, std::size_t i = 0) { return !segments(l, name).at(i)->hasFlag(SEG_NOT_LINKED); };
  EXPECT_TRUE(linked("F"));
  EXPECT_TRUE(linked("G"));
  EXPECT_FALSE(linked("H"));
  EXPECT_FALSE(linked("G2"));
  EXPECT_TRUE(linked("$$NINITTAB"));
  // U: module b's part and c's part were never reached, d's part is; it becomes the base.
  auto u = segments(l, "U");
  ASSERT_EQ(u.size(), 3u);
  EXPECT_FALSE(linked("U", 0));
  EXPECT_FALSE(linked("U", 1));
  EXPECT_TRUE(linked("U", 2));
  EXPECT_FALSE(u[2]->hasFlag(SEG_PART));
  EXPECT_EQ(u[2]->size, 4u);
  // The self-reference was not recorded.
  const LinkSymbol* f = segments(l, "F").at(0);
  EXPECT_EQ(f->references.size(), 1u);
}

// A module whose absolute data comes before its absolute code: the code's call still
// keeps the routine it calls.
TEST_F(Pass1Test, AbsoluteCodeAfterAbsoluteDataKeepsWhatItCalls) {
  Object a = begin("a");
  absoluteCode(a, TYPE_DATA);
  absoluteCode(a);
  external(a, "f", 1);
  reference(a, 0, BASE_EXTERNAL, 1);
  finish(a, "a.obj");
  Object b = begin("b");
  segment(b, "F", TYPE_CODE, 4, 1);
  publicSymbol(b, "f", 1, 0);
  finish(b, "b.obj");
  Link l;
  link(l, {"a.obj", "b.obj;"});
  EXPECT_EQ(console.find("Loading error"), std::string::npos) << console;
  EXPECT_FALSE(segments(l, "F").at(0)->hasFlag(SEG_NOT_LINKED));
}

TEST_F(Pass1Test, DuplicatePublicKeepsTheFirstDefinition) {
  Object a = begin("a");
  segment(a, "X", TYPE_CODE, 4, 1);
  publicSymbol(a, "p", 1, 1);
  finish(a, "a.obj");
  Object b = begin("b");
  segment(b, "Y", TYPE_CODE, 4, 1);
  publicSymbol(b, "p", 1, 2);
  finish(b, "b.obj");
  Link l;
  EXPECT_EQ(link(l, {"a.obj", "b.obj;"}), kExitErrors);
  EXPECT_NE(console.find("Error E009: Duplicate public symbol 'p'"), std::string::npos) << console;
  LinkSymbol* p = find_symbol(l.symbols, "p", SymbolKind::Public);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->module, 0);
  EXPECT_EQ(p->storage.address, 1u);
}

// Areas of the command line join the description only where it has no memory yet.
TEST_F(Pass1Test, CommandLineAreasNeverChangeDescribedMemory) {
  Object a = begin("a");
  finish(a, "a.obj");
  Link l;
  link(l, {"a.obj", "/NVRAMP(7000H,9FFFH)", "/RAM(0E800H,1:0FFH)", "/ROM(1:0,1:0FFFFH);"});
  EXPECT_EQ(console.find("Error"), std::string::npos) << console;
  EXPECT_EQ(l.memory.program, (RangeList{{0x0000, 0x7FFF, MEM_ROM}, {0x8000, 0x9FFF, MEM_NVRAM}}));
  EXPECT_EQ(l.memory.data, (RangeList{{0xE000, 0xFFFF, MEM_RAM}}));
  EXPECT_EQ(l.memory.above, (RangeList{{0x10000, 0x100FF, MEM_RAM}, {0x10100, 0x1FFFF, MEM_ROM}}));
}

TEST_F(Pass1Test, LinkAllKeepsEverySegment) {
  Object a = begin("a");
  absoluteCode(a);
  segment(a, "H", TYPE_CODE, 6, 1);
  finish(a, "a.obj");
  Link l;
  link(l, {"a.obj", "/LA;"});
  EXPECT_FALSE(segments(l, "H").at(0)->hasFlag(SEG_NOT_LINKED));
}

TEST(SymbolHash, ChainsFoldTheHighBits) {
  struct Case {
    const char* name;
    std::size_t chain;
  } cases[] = {
      {"", 0},
      {"A", 65},
      {"AB", 65 * 4 + 66},
      {"ABCDEFGH", 568},  // bits 14 and 15 fold back into bits 2 and 3
      {"main", 866},
      {"_$$SP", 984},
      {"\xFF", 0x3F3},   // bytes above 0x7F count as negative
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(symbolHash(c.name), c.chain);
  }
}

TEST(RangeList, SameKindsMergeAndOtherKindsKeepTheirAddresses) {
  RangeList list;
  insertRange(list, {0x100, 0x1FF, MEM_RAM});
  insertRange(list, {0x200, 0x2FF, MEM_RAM});  // touches: one range
  EXPECT_EQ(list, (RangeList{{0x100, 0x2FF, MEM_RAM}}));
  insertRange(list, {0x000, 0x3FF, MEM_NVRAM});  // cut back around the RAM range
  EXPECT_EQ(list, (RangeList{{0x000, 0x0FF, MEM_NVRAM}, {0x100, 0x2FF, MEM_RAM}, {0x300, 0x3FF, MEM_NVRAM}}));
  insertRange(list, {0x180, 0x1FF, MEM_ROM});  // wholly inside another kind: dropped
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(insertRange(list, {0x2F0, 0x30F, MEM_ROM}, true), RangeInsert::OverlapsOtherKind);
  EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace trel
