// The simulated code, data and general memory of one simulator session, each bank in
// shared memory that another process can open by name, with its window and memory map.
//
// The names carry the user and the session (the process that loaded the simulator), so
// that two debuggers never share one simulated memory: "_Sim_DataMemory.<uid>.<session>".
#pragma once

#include <cstdint>
#include <string>

#include "platform/SharedMemory.h"
#include "simulator/J5Memory.h"
#include "simulator/Mapping.h"

namespace fennet {

class CMemoryBanks {
 public:
  // First removes what sessions of this user that died have left, then creates the banks;
  // a bank that cannot be created refuses every access.
  explicit CMemoryBanks(uint32_t session);

  // The bank of a space code (low 16 bits), or nullptr for any other code.
  CJ5Memory* memory(uint32_t space);
  CMapping* map(uint32_t space);
  // Why a bank could not be created; empty when all were.
  const std::string& error() const { return m_error; }

  // The shared memory name of a space's bank in a session; empty for an unknown space.
  static std::string objectName(uint32_t space, uint32_t session);

 private:
  struct Bank {
    platform::SharedMemory shared;
    CJ5Memory memory{nullptr, 0};
    CMapping map;
  };
  Bank* bank(uint32_t space);

  std::string m_error;
  Bank m_banks[3];  // code, data, general
};

}  // namespace fennet
