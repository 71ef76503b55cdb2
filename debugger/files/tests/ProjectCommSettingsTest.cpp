// The communication settings taken from a project file before it is opened.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "AppFixture.h"
#include "platform/Text.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One record: type, little-endian length, the body and its checksum.
Bytes record(unsigned char type, Bytes body) {
  unsigned char sum = 0;
  for (unsigned char b : body) sum = static_cast<unsigned char>(sum - b);
  body.push_back(sum);
  std::size_t size = body.size();
  body.insert(body.begin(), {type, static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8)});
  return body;
}

// A header record of the given file version.
Bytes header(unsigned version) {
  return record(1, {1, 0, 2, 'V', 'X', 0, static_cast<unsigned char>(version), static_cast<unsigned char>(version >> 8)});
}

Bytes operator+(Bytes a, const Bytes& b) {
  for (unsigned char byte : b) a.push_back(byte);
  return a;
}

std::string settings(const CNqBaseApp& a) {
  std::string ids;
  for (int i = 0; i < a.m_nSecIdCount; ++i) ids += platform::format(" %04X", a.m_awSecId[i]);
  auto key = [&a](const char* name) { return a.GetProfileString("Settings", name, "-").str(); };
  return platform::format("com %d baud %d port %d card %d mode %d ids %d%s | profile %s %s %s %s %s",
                          a.m_nComMode, a.m_nBaudrate, a.m_nPort, a.m_bHiSpeedSerial, a.m_nDebugMode, a.m_nSecIdCount,
                          ids.c_str(), key("ComMode").c_str(), key("Baudrate").c_str(), key("Port").c_str(),
                          key("HiSpeedSerial").c_str(), key("DebugMode").c_str());
}

constexpr const char* kUntouched = "com 2 baud 0 port 1 card 0 mode 0 ids 0 | profile - - - - -";

TEST(ProjectCommSettings, RecordsAndVersions) {
  struct Case {
    const char* name;
    Bytes file;
    BOOL result;
    const char* expected;
  } cases[] = {
      {"settings before any header: no debug mode, no security ID", record(4, {1, 3, 2, 1}) + header(0x250), TRUE,
       "com 1 baud 3 port 2 card 1 mode 0 ids 0 | profile 1 3 2 1 -"},
      {"version 104H has no debug mode", header(0x104) + record(4, {1, 3, 2, 0}), TRUE,
       "com 1 baud 3 port 2 card 0 mode 0 ids 0 | profile 1 3 2 0 -"},
      {"version 230H: two words", header(0x230) + record(4, {1, 3, 2, 0, 1, 0x34, 0x12, 0x78, 0x56}), TRUE,
       "com 1 baud 3 port 2 card 0 mode 1 ids 2 1234 5678 | profile 1 3 2 0 1"},
      {"version 245H carries no security ID", header(0x245) + record(4, {1, 3, 2, 0, 1}), TRUE,
       "com 1 baud 3 port 2 card 0 mode 1 ids 0 | profile 1 3 2 0 1"},
      {"the first settings record only", header(0x250) + record(4, {1, 3, 2, 0, 0, 0}) + record(4, {9, 9, 9, 9}),
       TRUE, "com 1 baud 3 port 2 card 0 mode 0 ids 0 | profile 1 3 2 0 0"},
      {"a count beyond the record", header(0x250) + record(4, {1, 3, 2, 0, 1, 255, 1, 1}), FALSE, kUntouched},
      {"a file that ends inside the record", header(0x250) + Bytes{4, 20, 0, 1, 3}, FALSE, kUntouched},
      {"a header that ends early", Bytes{1, 3, 0, 1, 0, 9}, FALSE, kUntouched},
      {"no settings record", header(0x250) + record(7, {1, 2, 3}), FALSE, kUntouched},
      {"an empty file", Bytes{}, FALSE, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppFixture f;
    std::ofstream(f.path("p.pnq"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
    EXPECT_EQ(f.app->ReadProjectCommSettings(f.path("p.pnq").c_str()), c.result);
    EXPECT_EQ(settings(*f.app), c.expected);
    EXPECT_TRUE(f.ui.Boxes().empty());
  }
}

// The hand-built project of tests/chips/trg/COMM250.PNQ: a header of version 250H, a
// record of another type, the settings (USB, rate 3, port 2, no card, debug mode 1,
// three security ID words) and a second settings record that is not read.
TEST(ProjectCommSettings, HandBuiltProject) {
  AppFixture f;
  ASSERT_TRUE(f.app->ReadProjectCommSettings(CString(std::string(J5_SOURCE_DIR) + "/tests/chips/trg/COMM250.PNQ")));
  EXPECT_EQ(settings(*f.app), "com 1 baud 3 port 2 card 0 mode 1 ids 3 1111 2222 3333 | profile 1 3 2 0 1");
}

TEST(ProjectCommSettings, AFileThatCannotBeOpened) {
  AppFixture f;
  EXPECT_FALSE(f.app->ReadProjectCommSettings(f.path("none.pnq").c_str()));
  ASSERT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_EQ(f.ui.Boxes()[0].text, "Error opening project file.");
  EXPECT_EQ(settings(*f.app), kUntouched);
}

}  // namespace
