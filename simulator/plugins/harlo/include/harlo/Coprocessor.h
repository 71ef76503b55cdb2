// The multiply/divide coprocessor: 16 byte registers CR0 to CR15 and one operation at a
// time, started by writing CR7 while CR8 bit 7 is set and finished a fixed number of steps
// later. The operation works on a copy of the registers taken at its start, so the core
// may change them meanwhile.
#pragma once

#include <cstdint>

namespace harlo {

// CR8: bits 2 to 0 the operation, bit 4 signed operands, bit 7 start enable.
constexpr uint8_t kCtrlSigned = 0x10;
constexpr uint8_t kCtrlStart = 0x80;
// CR9 after an operation.
constexpr uint8_t kStatusC = 0x80;  // carry, or division by zero
constexpr uint8_t kStatusZ = 0x40;
constexpr uint8_t kStatusS = 0x20;
constexpr uint8_t kStatusOV = 0x10;
constexpr uint8_t kStatusSat = 0x08;
constexpr uint8_t kStatusBusy = 0x01;  // set while working, always 0 in CR9
// CR15 bit 7: the divide 32 by 32 exists.
constexpr uint8_t kIdWideDivide = 0x80;

struct Operation;

class CCoprocessor {
 public:
  static constexpr uint8_t kRegisters = 16;

  // 0; 4 for a number of 16 or more. CR15 is not written.
  int32_t SetReg(uint8_t number, uint32_t value);
  // 0; 4 for a number of 16 or more; -1 for a null pointer.
  int32_t GetReg(uint8_t number, uint32_t* value) const;
  uint8_t waitRequest() const { return m_waitRequest; }
  // Clears all but CR15 and ends any operation.
  void Reset();
  void SetCoproID(uint8_t id) { m_regs[15] = id; }
  // One step of the running operation.
  void Run();

 private:
  void step();

  uint8_t m_regs[kRegisters] = {};
  uint8_t m_latched[kRegisters] = {};
  bool m_start = false;
  uint8_t m_steps = 0;
  const Operation* m_running = nullptr;
  uint8_t m_waitRequest = 0;  // this coprocessor never holds the core
};

}  // namespace harlo
