/*
 * Creates the three banks of a session as named shared memory objects and lays a simulated memory
 * over each. One table ties a space code to its name and size, and creation, naming and cleanup
 * all work from it. The constructor first clears away objects of dead sessions, found by the
 * process number at the end of their names, and then creates its own.
 */
#include "fennet/MemoryBanks.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

#include "simulator/SimRecords.h"

namespace fennet {

namespace {

struct BankSpec {
  uint16_t space;
  const char* name;
  std::size_t size;
};

constexpr BankSpec kBanks[] = {
    {sim::kSpaceCode, "_Sim_CodeMemory", 0x10000},
    {sim::kSpaceData, "_Sim_DataMemory", 0x10000},
    {sim::kSpaceGeneral, "_Sim_GeneralMemory", 0xFF0000},
};
// The constructor fills m_banks by table position while memory() and map() look up by bankIndex(),
// so a reordered table would hand out the wrong bank.
static_assert(CMemoryBanks::bankIndex(kBanks[0].space) == 0 && CMemoryBanks::bankIndex(kBanks[1].space) == 1 &&
                  CMemoryBanks::bankIndex(kBanks[2].space) == 2,
              "a bank lies at the index of its space");

// The closing dot keeps users apart: the prefix for user 100 does not match a name of user 1000.
std::string userPrefix(const BankSpec& bank) {
  return std::string(bank.name) + "." + std::to_string(::geteuid()) + ".";
}

// A number beyond the process numbers belongs to no process (and kill() would take it
// for a process group).
bool isAlive(unsigned long pid) {
  if (pid == 0 || pid > static_cast<unsigned long>(INT_MAX)) return false;
  // Signal 0 sends nothing and only tests for the process; EPERM means that it exists but may not
  // be signalled.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// POSIX objects outlive a crashed process: a session's objects go once it is dead and
// nothing holds them.
void removeDeadSessions(uint32_t session) {
  for (const BankSpec& bank : kBanks) {
    std::string prefix = userPrefix(bank);
    for (const std::string& name : platform::SharedMemory::namesStartingWith(prefix)) {
      const char* digits = name.c_str() + prefix.size();
      char* end = nullptr;
      unsigned long pid = std::strtoul(digits, &end, 10);
      // Skips names whose tail is not a plain number, such as "12x", and this session's own
      // number.
      if (end == digits || *end != '\0' || pid == session || isAlive(pid)) continue;
      platform::SharedMemory::removeIfAbandoned(name);
    }
  }
}

}  // namespace

// For the data space, user 1000 and session 4242 this gives "_Sim_DataMemory.1000.4242".
std::string CMemoryBanks::objectName(uint32_t space, uint32_t session) {
  for (const BankSpec& bank : kBanks)
    if (bank.space == static_cast<uint16_t>(space)) return userPrefix(bank) + std::to_string(session);
  return std::string();
}

CMemoryBanks::CMemoryBanks(uint32_t session) {
  removeDeadSessions(session);
  for (std::size_t i = 0; i < std::size(kBanks); ++i) {
    Bank& bank = m_banks[i];
    if (!bank.shared.create(objectName(kBanks[i].space, session), kBanks[i].size)) {
      // The first error is kept, and the loop still tries the remaining banks. The failed one
      // keeps its initial memory of null and size 0.
      if (m_error.empty()) m_error = bank.shared.error();
      continue;
    }
    bank.memory = CJ5Memory(bank.shared.data(), bank.shared.size());
  }
}

}  // namespace fennet
