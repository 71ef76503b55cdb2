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
#include "simulator/SimRecords.h"

namespace fennet {

class CMemoryBanks {
 public:
  // First removes what sessions of this user that died have left, then creates the banks;
  // a bank that cannot be created refuses every access.
  explicit CMemoryBanks(uint32_t session);

  // The bank of a space code (low 16 bits), or nullptr for any other code. Inline: every
  // byte the simulated core reads or writes comes through here.
  CJ5Memory* memory(uint32_t space) {
    const int index = bankIndex(space);
    return index < 0 ? nullptr : &m_banks[index].memory;
  }
  CMapping* map(uint32_t space) {
    const int index = bankIndex(space);
    return index < 0 ? nullptr : &m_banks[index].map;
  }
  // Why a bank could not be created; empty when all were.
  const std::string& error() const { return m_error; }

  // The shared memory name of a space's bank in a session; empty for an unknown space.
  static std::string objectName(uint32_t space, uint32_t session);

  // Code, data and general memory are banks 0, 1 and 2; -1 for any other space code.
  static constexpr int bankIndex(uint32_t space) {
    switch (static_cast<uint16_t>(space)) {
      case sim::kSpaceCode: return 0;
      case sim::kSpaceData: return 1;
      case sim::kSpaceGeneral: return 2;
      default: return -1;
    }
  }

 private:
  struct Bank {
    platform::SharedMemory shared;
    CJ5Memory memory{nullptr, 0};
    CMapping map;
  };

  std::string m_error;
  Bank m_banks[3];  // code, data, general
};

}  // namespace fennet
