// The watch's reads answered from a script: evaluator results by expression, memory
// images by address, register values, the SFR map and areas, and the settings.
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "watch/WatchSources.h"

// The value comes before the address, so a symbol that has just an address must pass a 0 first, as
// in Result(2, 2, 1, "DATA", 0, 0xE000). The storage argument ends up in memoryKind.
inline watchResult Result(int cls, int type, int storage = 1, const char* typeText = "", std::uint64_t value = 0,
                          std::uint64_t address = 0) {
  watchResult r;
  r.resultClass = cls;
  r.type = type;
  r.memoryKind = storage;
  r.typeText = typeText;
  r.value = value;
  r.address = address;
  return r;
}

// Tests fill the public containers directly. Each override looks its answer up at the moment of
// the call, so a script can be changed between two reads, even after a view or dialog has been
// given the pointer.
struct ScriptedWatchSources : CWatchSources {
  std::map<std::string, watchResult> results;
  std::map<std::pair<WatchMemory, DWORD>, BYTE> bytes;  // readable bytes
  std::set<std::pair<WatchMemory, DWORD>> failingSeeks;
  std::map<int, std::uint64_t> registers;
  WORD fp = 0, bp = 0, ea = 0;
  std::map<DWORD, WORD> sfrAccess;
  struct Area {
    std::string name;
    DWORD first, last;
  };
  std::vector<Area> areas;
  std::set<std::string> wordSfrs;
  std::map<std::string, std::uint64_t> bitSymbols;
  std::map<std::string, std::uint64_t> numbers;  // number expressions beyond plain numbers
  int pointerLevel = 5;
  DWORD pc = 0x1234;
  int evaluations = 0;

  // Stores the values at rising addresses and overwrites what was there: Put(memory, 0xE000,
  // {0x34, 0x12}) sets 0xE000 to 0x34 and 0xE001 to 0x12.
  void Put(WatchMemory memory, DWORD address, std::initializer_list<BYTE> values) {
    for (BYTE b : values) bytes[{memory, address++}] = b;
  }

  DWORD ProgramCounter() override { return pc; }
  // The address and the mode are ignored; the text alone selects the answer, and it must match
  // exactly. An unknown text leaves the result untouched, but it still counts as an evaluation.
  bool Evaluate(const CString& text, DWORD, EXP_MODE, watchResult* result) override {
    ++evaluations;
    auto it = results.find(text.str());
    if (it == results.end()) return false;
    *result = it->second;
    return true;
  }
  UINT EvaluationError() override { return 1003; }
  bool EvaluateNumber(const CString& text, DWORD, std::uint64_t* value) override {
    // Scripted expressions win over plain parsing, which cannot handle operators: "2*8" stops at
    // the star and fails unless it is listed here.
    if (auto it = numbers.find(text.str()); it != numbers.end()) return *value = it->second, true;
    char* end = nullptr;
    // Base 0 follows the C prefixes, so "0x10" is 16 and "010" is 8. The empty text needs its own
    // test below, because strtoul would consume nothing and leave the end pointer on the
    // terminator, as after a good number.
    const unsigned long n = std::strtoul(text.GetString(), &end, 0);
    if (text.IsEmpty() || *end) return false;
    *value = n;
    return true;
  }
  WORD Seek(WatchMemory memory, DWORD address) override {
    // The position moves even when the seek is scripted to fail. There is one position for all
    // memories; ReadByte pairs it with the memory it is given.
    m_position = address;
    return failingSeeks.count({memory, address}) ? 2 : 0;
  }
  // A byte that the image lacks lies outside the usable map: status 20 and attribute 1.
  WORD ReadByte(WatchMemory memory, CCodeByteCell* cell) override {
    // The position advances for an absent byte too, so a read across a gap picks up the bytes
    // behind it at their right addresses.
    auto it = bytes.find({memory, m_position++});
    if (it == bytes.end()) {
      *cell = CCodeByteCell(0, 1);
      return 20;
    }
    *cell = CCodeByteCell(it->second, 0x20);
    return 0;
  }
  bool ReadRegister(int number, std::uint64_t* value) override {
    auto it = registers.find(number);
    if (it == registers.end()) return false;
    *value = it->second;
    return true;
  }
  bool ReadFP(WORD* value) override { return *value = fp, true; }
  bool ReadBP(WORD* value) override { return *value = bp, true; }
  bool ReadEA(WORD* value) override { return *value = ea, true; }
  bool SfrAccess(DWORD address, WORD* access) override {
    auto it = sfrAccess.find(address);
    if (it == sfrAccess.end()) return false;
    *access = it->second;
    return true;
  }
  bool SfrArea(const CString& name, DWORD address, bool byAddress, DWORD* first, DWORD* last) override {
    // The first area that fits wins, so the order of the script matters. A name match is enough by
    // itself; the address counts just when byAddress is set, with both ends included.
    for (const Area& a : areas)
      if (a.name == name.str() || (byAddress && address >= a.first && address <= a.last)) {
        *first = a.first, *last = a.last;
        return true;
      }
    return false;
  }
  bool IsWordSfr(const CString& name) override { return wordSfrs.count(name.str()) != 0; }
  bool FindBitSymbol(const CString& name, std::uint64_t* bitAddress) override {
    auto it = bitSymbols.find(name.str());
    if (it == bitSymbols.end()) return false;
    *bitAddress = it->second;
    return true;
  }
  int PointerLevel() override { return pointerLevel; }

 private:
  DWORD m_position = 0;
};
