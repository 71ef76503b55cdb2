// A small C program's debug records, loaded into the stores, and an evaluator whose
// target is a table of memory and registers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "lumevo/CJ5AnlyExp.h"
#include "quarn/QuarnJ5.h"

// Code addresses inside the program's functions.
constexpr DWORD kInMain = 0x105;
constexpr DWORD kInAdd = 0x190;

class TableTarget : public CJ5AnlyExp {
 public:
  explicit TableTarget(CQuarn* store) : CJ5AnlyExp(store) {}

  int ReadSpaceValue(int space, DWORD address, int size, std::uint64_t* value) override;
  int ReadMemoryBytes(int kind, DWORD address, int size, std::uint64_t* value) override;
  int ReadRegister(int reg, std::uint64_t* value) override;

  void put(std::map<DWORD, BYTE>& memory, DWORD address, std::uint64_t value, int size);

  std::map<DWORD, BYTE> data, code;
  std::map<int, std::uint64_t> registers;
  int reads = 0;

 private:
  static bool bytes(const std::map<DWORD, BYTE>& memory, DWORD address, int size, std::uint64_t* value);
};

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string dir;
  QuarnJ5 store;
  std::unique_ptr<TableTarget> exp;
};
