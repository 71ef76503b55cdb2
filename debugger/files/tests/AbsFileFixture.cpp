#include "AbsFileFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "objtools/HexFormat.h"
#include "platform/Text.h"

namespace {

void putName(std::vector<std::uint8_t>& b, const std::string& name) {
  b.push_back(static_cast<std::uint8_t>(name.size()));
  b.insert(b.end(), name.begin(), name.end());
}
void putLong(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putZeros(std::vector<std::uint8_t>& b, std::size_t n) { b.insert(b.end(), n, 0); }

}  // namespace

AbsBuilder& AbsBuilder::record(std::uint8_t type, const std::vector<std::uint8_t>& body) {
  objtools::RecordBuilder r(0);
  r.begin(type);
  r.putBytes(body);
  r.appendTo(bytes);
  return *this;
}

AbsBuilder& AbsBuilder::raw(const std::vector<std::uint8_t>& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return *this;
}

AbsBuilder& AbsBuilder::damageLastByte(int delta) {
  bytes.back() = static_cast<std::uint8_t>(bytes.back() + delta);
  return *this;
}

AbsBuilder& AbsBuilder::cut(std::size_t n) {
  bytes.resize(bytes.size() - n);
  return *this;
}

AbsBuilder& AbsBuilder::header(const std::string& module, std::uint8_t family, const std::string& target,
                               std::uint8_t model) {
  std::vector<std::uint8_t> b;
  putName(b, module);
  b.push_back(family);
  b.push_back(0);  // core
  putName(b, target);
  b.insert(b.end(), {2, 51, 1, model, 3, 0, 0});
  putZeros(b, 5);
  return record(objtools::MODULE_HEADER_RECORD, b);
}

AbsBuilder& AbsBuilder::memoryDefinition() {
  // One program range, no ROM window, one data range, one range above segment 0.
  std::vector<std::uint8_t> b{1, 0, 0, 0xFF, 0x7F, 2, 0, 0, 0xFF, 0, 0};
  putZeros(b, 1 + 4);
  b.insert(b.end(), {1, 0, 0xE0, 0xFF, 0xEF, 4});
  putZeros(b, 8 + 2);
  b.insert(b.end(), {1, 1, 0, 0, 1, 0xFF, 0xFF, 2});
  return record(objtools::MEMORY_DEFINITION_RECORD, b);
}

AbsBuilder& AbsBuilder::unit(const std::string& name) {
  std::vector<std::uint8_t> b;
  putName(b, name);
  putZeros(b, 5);
  return record(CAbsFileReader::kUnitHeaderRecord, b);
}

AbsBuilder& AbsBuilder::unitEnd() { return record(CAbsFileReader::kUnitEndRecord, {}); }

AbsBuilder& AbsBuilder::scope(const std::string& name) {
  std::vector<std::uint8_t> b{0};
  putName(b, name);
  return record(objtools::SCOPE_RECORD, b);
}

AbsBuilder& AbsBuilder::content(std::uint32_t linear, std::size_t count, std::uint8_t memoryType) {
  std::vector<std::uint8_t> b{static_cast<std::uint8_t>(linear >> 16)};
  putLong(b, linear & 0xFFFF);
  b.insert(b.end(), {0, 0, memoryType});
  for (std::size_t i = 0; i < count; ++i) b.push_back(static_cast<std::uint8_t>(linear + i));
  return record(objtools::CONTENT_RECORD, b);
}

std::vector<std::uint8_t> AbsBuilder::segmentEntry(const std::string& name, std::uint8_t type, std::uint8_t physical,
                                                   std::uint32_t start, std::uint32_t size) {
  std::vector<std::uint8_t> b{0, 0, 0, type, 0, 0, 1, physical};
  putLong(b, start);
  putZeros(b, 6);
  putLong(b, size);
  putZeros(b, 3);
  putName(b, name);
  return b;
}

std::vector<std::uint8_t> AbsBuilder::publicEntry(const std::string& name, std::uint8_t type, std::uint32_t value) {
  std::vector<std::uint8_t> b{0, 0, 0, type, 0, 0, 0, 1, 0};
  putLong(b, value);
  putName(b, name);
  return b;
}

AbsBuilder& AbsBuilder::segment(const std::string& name, std::uint8_t type, std::uint8_t physical,
                                std::uint32_t start, std::uint32_t size) {
  return record(objtools::SEGMENT_DEFINITION_RECORD, segmentEntry(name, type, physical, start, size));
}

AbsBuilder& AbsBuilder::publicSymbol(const std::string& name, std::uint8_t type, std::uint32_t value) {
  return record(objtools::PUBLIC_DEFINITION_RECORD, publicEntry(name, type, value));
}

AbsBuilder& AbsBuilder::communal(const std::string& name, std::uint8_t type, std::uint32_t value,
                                 std::uint32_t size) {
  std::vector<std::uint8_t> b{0, 0, 0, type, 0, 0, 1, 0};
  putLong(b, value);
  putLong(b, size);
  putName(b, name);
  return record(objtools::COMMUNAL_DEFINITION_RECORD, b);
}

AbsBuilder& AbsBuilder::external(const std::string& name) {
  std::vector<std::uint8_t> b(6, 0);
  putName(b, name);
  return record(objtools::EXTERNAL_DEFINITION_RECORD, b);
}

AbsBuilder& AbsBuilder::end(const std::string& module) {
  std::vector<std::uint8_t> b;
  putName(b, module);
  putZeros(b, 2);
  return record(objtools::MODULE_END_RECORD, b);
}

AbsBuilder& AbsBuilder::asmDebug(std::uint8_t subtype, const std::vector<std::uint8_t>& body) {
  return record(objtools::ASM_DEBUG_RECORD, std::vector<std::uint8_t>{subtype} + body);
}

AbsBuilder& AbsBuilder::cDebug(std::uint8_t subtype, const std::vector<std::uint8_t>& body) {
  return record(objtools::C_DEBUG_RECORD, std::vector<std::uint8_t>{subtype} + body);
}

AbsBuilder& AbsBuilder::cSection(std::uint8_t kind) { return record(objtools::C_DEBUG_SCOPE_RECORD, {kind}); }

std::vector<std::uint8_t> Word(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
std::vector<std::uint8_t> Long(std::uint32_t v) {
  std::vector<std::uint8_t> b;
  putLong(b, v);
  return b;
}
std::vector<std::uint8_t> Name(const std::string& text) {
  std::vector<std::uint8_t> b;
  putName(b, text);
  return b;
}
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

AbsFixture::AbsFixture() {
  app->m_strTargetMcuName = "M610";
  g_strProgramName.Empty();
  g_strProgramPath.Empty();
}

AbsFixture::~AbsFixture() {
  g_strProgramName.Empty();
  g_strProgramPath.Empty();
}

int AbsFixture::load(const AbsBuilder& file, DWORD flags, DWORD first, DWORD last, const std::string& name) {
  std::ofstream(path(name), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  return loadPath(path(name), flags, first, last);
}

int AbsFixture::loadPath(const std::string& file, DWORD flags, DWORD first, DWORD last) {
  CAbsFileReader reader(file, flags, CCodeAddress(first), CCodeAddress(last), memories());
  return reader.IsOpen() ? reader.Load() : -9;
}

std::string AbsFixture::messages() const {
  std::string all;
  for (const auto& box : ui.Boxes()) all += (all.empty() ? "" : " | ") + box.text;
  return all;
}

std::string AbsFixture::symbol(const char* name, DWORD mask) const {
  QuarnJ5& store = app->m_DbgInfo;
  if (!store.findFirstSymName(name, mask, "*")) return "";
  symInfo s = store.getSymNameInfo();
  return platform::format("%u %u %X %X", s.type, s.segment, s.value, s.size);
}

std::map<DWORD, BYTE> HexFileContent(const std::string& path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::map<DWORD, BYTE> bytes;
  objtools::HexReadResult r = objtools::readHexFile(text, [&](std::uint32_t address, std::span<const std::uint8_t> data) {
    for (std::uint8_t b : data) bytes[address++] = b;
  });
  EXPECT_EQ(r.error, objtools::HexError::None) << path;
  return bytes;
}
