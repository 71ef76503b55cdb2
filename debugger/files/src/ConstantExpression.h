// The evaluator of the values in the debugger's chip files: they give constants only,
// so an expression that would read the target fails.
#pragma once

#include "lumevo/CJ5AnlyExp.h"

class CConstantExpression : public CJ5AnlyExp {
 public:
  using CJ5AnlyExp::CJ5AnlyExp;
  int ReadSpaceValue(int, DWORD, int, std::uint64_t*) override { return 0; }
  int ReadMemoryBytes(int, DWORD, int, std::uint64_t*) override { return 0; }
  int ReadRegister(int, std::uint64_t*) override { return 0; }
};
