// Programs from the chain: Wyst's Intel HEX (with and without symbol lines) and S-records
// with their symbol file load into the fake target, each in both line-end forms; the bytes
// that reach it are the file's, the symbols are registered, and comparing the file with
// the target ends with "Complete".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ProgramFileFixture.h"
#include "ProgramLines.h"
#include "SaverFixture.h"
#include "files/ProgramFileLoaders.h"
#include "files/ProgramFileSavers.h"
#include "files/ProgramFileVerifiers.h"

namespace {

std::string readProgramFile(const std::string& name) {
  std::ifstream in(std::string(VEXO_PROGRAM_FILES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Wyst writes CR LF; the LF form is made from it.
std::string withLineEnd(const std::string& text, const char* lineEnd) {
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  return WithLineEnds(lf, lineEnd);
}

// The runs "address:bytes" of a dump, as bytes by address.
std::map<uint32_t, uint8_t> runs(const std::string& dump) {
  std::map<uint32_t, uint8_t> bytes;
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t colon = dump.find(':', at), end = std::min(dump.find(' ', at), dump.size());
    uint32_t address = std::stoul(dump.substr(at, colon - at), nullptr, 16);
    for (std::size_t i = colon + 1; i + 1 < end; i += 2) bytes[address++] = std::stoul(dump.substr(i, 2), nullptr, 16);
    at = end + 1;
  }
  return bytes;
}

// The target's bytes at the addresses of `expected` (the gaps between them hold the fill).
std::string targetAt(const std::map<uint32_t, uint8_t>& target, const std::string& expected) {
  std::map<uint32_t, uint8_t> found;
  for (auto [address, value] : runs(expected)) {
    auto it = target.find(address);
    if (it != target.end()) found[address] = it->second;
  }
  return DumpBytes(found);
}

const char* const kCode = "000000:00EF0001 000100:0500057002C900F10000FFCE 000200:0102030405060708090A0B0C0D0E0F1011121314";
const char* const kFar = "010000:067002C800F00A01";
const char* const kSymbols = "BACK:0:0:10A FARAWAY:0:1:0 LIMIT:5:0:1234 START:0:0:100 TABLE1:0:0:200";

TEST(ProgramFilesFromTheChain, LoadAndCompare) {
  struct Case {
    const char* file;
    bool sRecords;
    const char* symbols;
  } cases[] = {{"program.hex", false, ""}, {"symbols.hex", false, kSymbols}, {"program.s", true, kSymbols}};
  for (const char* lineEnd : {"\n", "\r\n"})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)"));
      ProgramFileFixture f;
      std::string name = f.write(c.file, withLineEnd(readProgramFile(c.file), lineEnd));
      if (c.sRecords) f.write("program.sym", withLineEnd(readProgramFile("program.sym"), lineEnd));
      unsigned flags = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS;
      CCodeAddress start(0), end(0xFFFFF);
      std::unique_ptr<CProgramFileLoader> loader;
      if (c.sRecords)
        loader = std::make_unique<CSRecordFileLoader>(name, flags, start, end, f.memories());
      else
        loader = std::make_unique<CHexFileLoader>(name, flags, start, end, f.memories());
      EXPECT_EQ(loader->Load(), 1);
      EXPECT_EQ(targetAt(f.code.target, kCode), kCode);
      EXPECT_EQ(targetAt(f.general.target, kFar), kFar);
      EXPECT_EQ(f.symbols(), c.symbols);
      EXPECT_EQ(f.boxes(), "");

      std::unique_ptr<CProgramFileVerifier> verifier;
      if (c.sRecords)
        verifier = std::make_unique<CSRecordFileVerifier>(name, start, end, f.memories());
      else
        verifier = std::make_unique<CHexFileVerifier>(name, start, end, f.memories());
      EXPECT_EQ(verifier->Verify(), 1);
      EXPECT_NE(f.textLog.text.find("Complete\r\n"), std::string::npos);
    }
}

}  // namespace

namespace {

// A program from the chain in a target with unusable areas, saved in both forms (with its
// symbols): srec_cat reads back the target's bytes of every usable address of the range;
// the saved file compares with the target to "Complete", loads into a fresh target with
// the same bytes, and brings the symbols back.
TEST(ProgramFilesFromTheChain, SaveLoadAndCompare) {
  for (bool sForm : {false, true}) {
    SCOPED_TRACE(sForm ? "S-records" : "Intel HEX");
    SaverFixture f;
    f.write("program.hex", readProgramFile("symbols.hex"));
    CCodeAddress start(0), end(0x1003F);
    unsigned flags = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS;
    ASSERT_EQ(CHexFileLoader(f.path("program.hex"), flags, start, end, f.memories()).Load(), 1);
    f.code.areas = {{0, 0x1FF, 2}, {0x200, 0x203, 1}, {0x204, 0x2FF, 4}, {0x300, 0xFFFF, 512}};
    f.general.areas = {{0x10000, 0x1001F, 2}, {0x10020, 0x1002F, 16}, {0x10030, 0xFFFFF, 2}};
    std::map<uint32_t, uint8_t> usable;
    for (DWORD a = start.GetLinear(); a <= end.GetLinear(); ++a) {
      FakeProgramMemory& memory = a < 0x10000 ? f.code : f.general;
      CCodeAddress area(a);
      if (!memory.CheckArea(&area) || (a >= 0x10000 && area.m_wKind == 16)) continue;
      auto it = memory.target.find(a);
      usable[a] = it == memory.target.end() ? 0xFF : it->second;
    }
    std::string name = f.out(sForm ? "saved.s" : "saved.hex");
    int saved = sForm ? CSRecordFileSaver(name, SAVE_DATA | SAVE_SYMBOLS, start, end, 1, f.memories()).Save()
                      : CHexFileSaver(name, SAVE_DATA | SAVE_SYMBOLS, start, end, 1, f.memories()).Save();
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(f.boxes(), "This file include invalid areas.\r\nThey were skipped.");
    std::map<uint32_t, uint8_t> readBack = ReadBackBySrecCat(name, sForm ? "-Motorola" : "-Intel");
    EXPECT_EQ(DumpBytes(readBack), DumpBytes(usable));

    int compared = sForm ? CSRecordFileVerifier(name, start, end, f.memories()).Verify()
                         : CHexFileVerifier(name, start, end, f.memories()).Verify();
    EXPECT_EQ(compared, 1);
    EXPECT_NE(f.log.text.find("Complete\r\n"), std::string::npos) << f.log.text;

    FakeProgramMemory code(false), general(true);
    ProgramMemories fresh{&code, &general, [] {}};
    int loaded = sForm ? CSRecordFileLoader(name, flags, start, end, fresh).Load()
                       : CHexFileLoader(name, flags, start, end, fresh).Load();
    EXPECT_EQ(loaded, 1);
    // The loader fills the gaps of what it sends; the usable addresses hold the file's bytes.
    std::map<uint32_t, uint8_t> target(code.target.begin(), code.target.end());
    target.insert(general.target.begin(), general.target.end());
    std::map<uint32_t, uint8_t> received;
    for (auto [address, value] : usable)
      if (target.count(address)) received[address] = target[address];
    EXPECT_EQ(DumpBytes(received), DumpBytes(usable));
    EXPECT_EQ(f.symbols(), kSymbols);
  }
}

}  // namespace
