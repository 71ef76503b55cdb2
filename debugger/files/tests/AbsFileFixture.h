// Absolute files for the reader's tests, built record by record (the tool chain's record
// builder frames them and sums them), damaged on purpose where a test says so; and an
// application with stand-in program memories that load them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FakeProgramMemory.h"
#include "files/AbsFileReader.h"
#include "objtools/ObjectRecord.h"

struct AbsBuilder {
  std::vector<std::uint8_t> bytes;

  // A whole record with a right checksum; the body as given.
  AbsBuilder& record(std::uint8_t type, const std::vector<std::uint8_t>& body);
  AbsBuilder& raw(const std::vector<std::uint8_t>& more);
  // Adds delta to the last byte (a checksum after record()).
  AbsBuilder& damageLastByte(int delta = 1);
  // Drops the last n bytes.
  AbsBuilder& cut(std::size_t n);

  AbsBuilder& header(const std::string& module = "PROG", std::uint8_t family = 4, const std::string& target = "M610",
                     std::uint8_t model = 1);
  AbsBuilder& memoryDefinition();
  AbsBuilder& unit(const std::string& name = "PROG");
  AbsBuilder& unitEnd();
  AbsBuilder& scope(const std::string& name = "PROG");
  // A CONTENT record of count bytes (value: low byte of the address) of a memory type.
  AbsBuilder& content(std::uint32_t linear, std::size_t count, std::uint8_t memoryType = 0);
  AbsBuilder& segment(const std::string& name, std::uint8_t type, std::uint8_t physical, std::uint32_t start,
                      std::uint32_t size);
  AbsBuilder& publicSymbol(const std::string& name, std::uint8_t type, std::uint32_t value);
  AbsBuilder& communal(const std::string& name, std::uint8_t type, std::uint32_t value, std::uint32_t size);
  AbsBuilder& external(const std::string& name);
  AbsBuilder& end(const std::string& module = "PROG");
  // A debug record of the subtype with its body, and the C-section marker of a kind.
  AbsBuilder& asmDebug(std::uint8_t subtype, const std::vector<std::uint8_t>& body);
  AbsBuilder& cDebug(std::uint8_t subtype, const std::vector<std::uint8_t>& body);
  AbsBuilder& cSection(std::uint8_t kind);

  // The bodies of the entry records, for tests that frame them their own way.
  static std::vector<std::uint8_t> segmentEntry(const std::string& name, std::uint8_t type, std::uint8_t physical,
                                                std::uint32_t start, std::uint32_t size);
  static std::vector<std::uint8_t> publicEntry(const std::string& name, std::uint8_t type, std::uint32_t value);
};

// Little-endian field bytes and names, for bodies written out in a test.
std::vector<std::uint8_t> Word(std::uint16_t v);
std::vector<std::uint8_t> Long(std::uint32_t v);
std::vector<std::uint8_t> Name(const std::string& text);
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b);

// A module PROG of one unit PROG around the records that `inner` adds.
template <class Inner>
AbsBuilder OneUnit(Inner inner) {
  AbsBuilder b;
  b.header().memoryDefinition().unit();
  inner(b);
  b.unitEnd().end();
  return b;
}

struct AbsFixture : AppFixture, FakeProgramMemories {
  AbsFixture();
  ~AbsFixture();
  // Writes the file, loads it with the flags and the accepted range; the reader's result.
  int load(const AbsBuilder& file, DWORD flags = 0x0F, DWORD first = 0, DWORD last = 0xFFFFF,
           const std::string& name = "prog.abs");
  int loadPath(const std::string& path, DWORD flags = 0x0F, DWORD first = 0, DWORD last = 0xFFFFF);
  // The texts of every box shown, " | " between them.
  std::string messages() const;
  std::string text(UINT id) const { return app->LoadResourceString(id).str(); }
  // The symbol of the store with that name and kind mask, "" when none: "type seg value size".
  std::string symbol(const char* name, DWORD mask) const;
};

// The bytes of an Intel HEX file, by linear address.
std::map<DWORD, BYTE> HexFileContent(const std::string& path);
