#include "objtools/ToolCommon.h"

#include <gtest/gtest.h>

namespace objtools {
namespace {

TEST(ToolCommon, FileNameCheck) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"", true},          {"prog.obj", true}, {"a~!{}.x", true}, {"my prog.obj", false},
      {"tab\there", false}, {"\x7F", false},    {"caf\xC3\xA9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_valid_file_name(c.name), c.valid);
  }
}

TEST(ToolCommon, SplitPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* base;
    const char* extension;
  } cases[] = {
      {"C:\\work\\prog.x.obj", "C:\\work\\", "prog.x", ".obj"},
      {"a:b", "a:", "b", ""},
      {"noext", "", "noext", ""},
      {"name.", "", "name", "."},
      {".obj", "", "", ".obj"},
      {"dir.v2/prog", "dir.v2/", "prog", ""},
      {"/home/me/src/prog.obj", "/home/me/src/", "prog", ".obj"},
      {"sub\\mixed/x.lib", "sub\\mixed/", "x", ".lib"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PathParts p;
    ASSERT_EQ(split_path(c.path, p), 0);
    EXPECT_EQ(p.folder, c.folder);
    EXPECT_EQ(p.base, c.base);
    EXPECT_EQ(p.extension, c.extension);
  }
  PathParts kept{"f/", "b", ".e"};
  EXPECT_EQ(split_path("bad name.obj", kept), -1);
  EXPECT_EQ(kept.base, "b");
}

TEST(ToolCommon, JoinPath) {
  struct Case {
    const char* folder;
    const char* base;
    const char* extension;
    std::optional<std::string> result;
  } cases[] = {
      {"", "prog", "abs", "prog.abs"},
      {"dir", "prog", ".map", "dir/prog.map"},
      {"c:", "prog", "", "c:prog"},
      {"out\\", "prog", ".abl", "out\\prog.abl"},
      {"a b", "prog", ".abs", std::nullopt},
      {"", "prog", "\x80", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(join_path(c.folder, c.base, c.extension), c.result);
  }
}

TEST(ToolCommon, LittleEndianNumbers) {
  const std::uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(get_le32(bytes), 0x12345678u);
  EXPECT_EQ(get_le16(bytes + 2), 0x1234);
  std::uint8_t out[4] = {};
  put_le32(out, 0xCAFEBABE);
  EXPECT_EQ(get_le32(out), 0xCAFEBABEu);
  put_le16(out, 0x1ABCD);  // only the low 16 bits
  EXPECT_EQ(out[0], 0xCD);
  EXPECT_EQ(out[1], 0xAB);
  EXPECT_EQ(out[2], 0xFE);
}

TEST(ToolCommon, ZeroedAllocFailureTakesTheFatalPath) {
  std::vector<std::uint8_t> block = zeroed_alloc(64, [] {});
  EXPECT_EQ(block, std::vector<std::uint8_t>(64, 0));
  struct Fatal {};
  EXPECT_THROW(zeroed_alloc(static_cast<std::size_t>(-1), [] { throw Fatal{}; }), Fatal);
}

}  // namespace
}  // namespace objtools
