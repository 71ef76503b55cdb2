// What each run-time routine must give, computed with the host's fixed-width integers
// and IEEE 754 arithmetic (round to nearest even): the library's results must match
// bit for bit, except that any NaN matches any NaN.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runtime_test {

using Bytes = std::vector<uint8_t>;

enum class Relation { Less, Equal, Greater, Unordered };

// The result's bytes for the operands (each as the conventions table places it).
Bytes expectedResult(const std::string& routine, const std::vector<Bytes>& operands);
// fcmp and dcmp: how the first operand relates to the second.
Relation expectedRelation(const std::string& routine, const std::vector<Bytes>& operands);
// The psw bits C, Z, S, OV that fcmp and dcmp return for a relation, and the branches
// (bit per blt ble bgt bge beq bne blts bles bgts bges) taken after "mov psw, r0".
uint8_t relationFlags(Relation relation);
uint16_t relationBranches(Relation relation);
// Equal results: float and double results match any NaN with any NaN.
bool sameResult(const std::string& routine, const Bytes& expected, const Bytes& actual);

// The float-to-integer rule of ftol and dtol: a value in [-2^31, 2^32) gives its
// truncated value's 32-bit pattern, anything else (NaN included) 80000000h.
uint32_t floatToInteger(double value);

Bytes bytesOf(uint64_t value, int size);
uint64_t valueOf(const Bytes& bytes);
Bytes floatBytes(float value);
Bytes doubleBytes(double value);
float floatOf(const Bytes& bytes);
double doubleOf(const Bytes& bytes);

}  // namespace runtime_test
