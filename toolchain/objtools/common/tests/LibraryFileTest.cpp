#include "objtools/LibraryFile.h"

#include <gtest/gtest.h>

#include "IndexRecord.h"
#include "RecordChecksum.h"

namespace objtools {
namespace {

// A module image of the given total size: header record, padding content, end record.
std::vector<std::uint8_t> moduleImage(const std::string& name, std::size_t size) {
  RecordBuilder b;
  b.begin(MODULE_HEADER_RECORD);
  b.putName(name);
  b.putByte(4);
  b.putByte(0);
  b.putName("ML");
  b.putByte(1);
  b.putWord(0x013D);
  b.putByte(1);
  b.putByte(3);
  b.putByte(0x11);
  b.putZeros(6);
  std::vector<std::uint8_t> image = b.finish();
  std::vector<std::uint8_t> end = emptyRecord(MODULE_END_RECORD);
  std::size_t pad = size - image.size() - end.size() - 4;
  b.begin(CONTENT_RECORD);
  b.putZeros(pad);
  b.appendTo(image);
  image.insert(image.end(), end.begin(), end.end());
  return image;
}

LibraryModule module(const std::string& name, std::size_t size, std::vector<std::string> publics) {
  LibraryModule m;
  m.image = moduleImage(name, size);
  EXPECT_TRUE(indexFieldsFromModule(m.image, m.index));
  m.index.publics = std::move(publics);
  return m;
}

TEST(LibraryFile, EmptyLibraryIsTheHeaderAlone) {
  std::vector<std::uint8_t> lib = writeLibrary({});
  EXPECT_EQ(lib, (std::vector<std::uint8_t>{0x2C, 0x0C, 0x00, 0x04, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00,
                                            0x00, 0x00, 0x03, 0x00, 0xB2}));
  LibraryContents c;
  EXPECT_EQ(readLibrary(lib, c), LibraryProblem::None);
  EXPECT_EQ(c.header.indexOffset, 15u);
}

TEST(LibraryFile, RoundTripSortsModulesAndPlacesTheIndex) {
  std::vector<LibraryModule> mods;
  mods.push_back(module("zeta", 60, {"_z"}));
  mods.push_back(module("alpha", 200, {"_a1", "_a2"}));
  mods.push_back(module("none", 40, {}));
  std::vector<std::uint8_t> lib = writeLibrary(mods);
  LibraryContents c;
  ASSERT_EQ(readLibrary(lib, c), LibraryProblem::None);
  EXPECT_EQ(c.header.moduleCount, 3);
  EXPECT_EQ(c.header.indexOffset, 15u + 200 + 40 + 60);
  ASSERT_EQ(c.index.size(), 3u);
  EXPECT_EQ(c.index[0].name, "alpha");
  EXPECT_EQ(c.index[0].moduleOffset, 15u);
  EXPECT_EQ(c.index[1].name, "none");
  EXPECT_EQ(c.index[1].moduleOffset, 215u);
  EXPECT_EQ(c.index[2].moduleOffset, 255u);
  EXPECT_EQ(c.index[0].publics, (std::vector<std::string>{"_a1", "_a2"}));
  EXPECT_EQ(c.index[0].target, "ML");
  EXPECT_EQ(c.index[0].version, 0x013D);
  EXPECT_EQ(c.index[0].headerFlag, 0x11);
  // The module image is stored byte for byte at its offset.
  EXPECT_TRUE(std::equal(mods[1].image.begin(), mods[1].image.end(), lib.begin() + 15));
  // An index record without publics has the length 23 + n + t.
  std::vector<std::uint8_t> rec = buildIndexRecord(c.index[1]);
  EXPECT_EQ(rec[1] | (rec[2] << 8), 23 + 4 + 2);
}

// Each broken invariant with the offset of the record it lies in. Layout of the good
// library: header 0, module a 0FH (header record, content record at 26H, end record at
// 33H), module b 37H (content record at 4EH), index records 5FH and 7FH, end 9FH.
TEST(LibraryFile, ReaderReportsEachBrokenInvariant) {
  std::vector<LibraryModule> mods;
  mods.push_back(module("a", 40, {"_p"}));
  mods.push_back(module("b", 40, {"_q"}));
  const std::vector<std::uint8_t> good = writeLibrary(mods);
  const std::size_t index = 15 + 80;
  auto fixSum = [](std::vector<std::uint8_t>& d, std::size_t start) {
    std::size_t len = d[start + 1] | (d[start + 2] << 8);
    d[start + len + 2] = recordChecksum(std::span(d).subspan(start, len + 2));
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
    LibraryProblem problem;
    std::uint32_t offset;
  };
  std::vector<Case> cases = {
      {"object file, not a library", [](auto& d) { d = moduleImage("x", 40); }, LibraryProblem::InvalidLibrary, 0},
      {"format 2", [&](auto& d) { d[12] = 2; fixSum(d, 0); }, LibraryProblem::InvalidLibrary, 0},
      {"header checksum", [](auto& d) { d[5] ^= 1; }, LibraryProblem::Checksum, 0},
      {"count says three", [&](auto& d) { d[4] = 3; fixSum(d, 0); }, LibraryProblem::Corrupted, 0x9F},
      {"index offset past the end", [&](auto& d) { d[7] = 0x40; fixSum(d, 0); }, LibraryProblem::Corrupted, 0},
      {"byte after the index", [](auto& d) { d.push_back(0); }, LibraryProblem::EofExpected, 0x9F},
      {"index checksum", [&](auto& d) { d[index + 3]++; }, LibraryProblem::Checksum, 0x5F},
      {"second index record checksum", [&](auto& d) { d[0x7F + 5]++; }, LibraryProblem::Checksum, 0x7F},
      {"index cut short", [](auto& d) { d.pop_back(); }, LibraryProblem::UnexpectedEnd, 0x7F},
      {"module offset inside the header", [&](auto& d) { d[index + 11] = 3; fixSum(d, index); }, LibraryProblem::Corrupted, 0x5F},
      {"public name of length 0", [&](auto& d) { d[index + 28] = 0; fixSum(d, index); }, LibraryProblem::OldFormat, 0x5F},
      {"checksum in a module's record", [](auto& d) { d[0x4E + 3] ^= 1; }, LibraryProblem::Checksum, 0x4E},
      {"module cut: its end record runs into the next module", [](auto& d) { d[0x33 + 1] = 9; },
       LibraryProblem::UnexpectedEnd, 0x33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> data = good;
    c.change(data);
    LibraryContents contents;
    EXPECT_EQ(readLibrary(data, contents), c.problem);
    EXPECT_EQ(contents.problemOffset, c.offset);
  }
  std::vector<std::uint8_t> twice = good;
  std::size_t second = index + (twice[index + 1] | (twice[index + 2] << 8)) + 3;
  twice[second + 30] = 'p';
  fixSum(twice, second);
  LibraryContents contents;
  EXPECT_EQ(readLibrary(twice, contents), LibraryProblem::DuplicatePublic);
  EXPECT_EQ(contents.problemName, "_p");
}

}  // namespace
}  // namespace objtools
