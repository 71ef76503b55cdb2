// The pending memory changes and the real-time RAM watch list.
#include "target/ChangeLists.h"

#include <algorithm>
#include <vector>

#include "Gamtel.h"
#include "resources/VexoStrings.h"
#include "target/DeviceAreas.h"
#include "target/ListEdits.h"

SimWatchRamEntry* g_pSimWatchRam = nullptr;
BYTE g_nSimWatchRamCount = 0;

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kOnChipWatchCapacity = 8;  // target kinds 7 and 8
constexpr std::size_t kSimWatchTableCapacity = 0xFF;

// The device definition's area of each space, both bounds inclusive.
void areaOf(const CCodeAddress&, DWORD& first, DWORD& last) {
  first = GetDclCodeAreaStart().GetLinear(), last = GetDclCodeAreaEnd().GetLinear();
}
void areaOf(const CGeneralAddress&, DWORD& first, DWORD& last) {
  first = g_GeneralAreaStart.GetLinear(), last = g_GeneralAreaEnd.GetLinear();
}
void areaOf(const CDataAddress&, DWORD& first, DWORD& last) {
  first = GetDclDataAreaStart().GetLinear(), last = GetDclDataAreaEnd().GetLinear();
}

void refuse(UINT message) { GetNqBaseApp()->ShowMessageId(message, MB_ICONEXCLAMATION, kNoHelp); }

// Whether the emulator samples one more entry with this buffer offset; FALSE after
// message 7110, or when the capacity could not be read.
bool emulatorTakes(CTargetCommand& command, const CWatchRamCollection& list, const CWatchRamNode& entry) {
  const int kind = GetNqBaseApp()->m_nIceType;
  if (kind == 7 || kind == 8) {
    if (list.GetCount() < kOnChipWatchCapacity) return true;
    return refuse(IDS_TOO_MANY_RAM_ADDRESS), false;
  }
  uint8_t capacity = 0;
  if (!command.CallEmulator([&](CGamtel& ice, WORD* status) { return ice.ramadcnt_get(status, &capacity); }))
    return false;
  if (static_cast<int32_t>(entry.m_dwBufferOffset) <= capacity) return true;
  return refuse(IDS_TOO_MANY_RAM_ADDRESS), false;
}

}  // namespace

template <class Address>
bool CChangeMemoryCollection<Address>::Record(const Node& entry) {
  DWORD first = 0, last = 0;
  areaOf(entry.m_Address, first, last);
  const DWORD linear = entry.m_Address.GetLinear();
  if (linear < first || linear > last) return refuse(IDS_ADDRESS_OUT_OF_RANGE), false;
  auto found = m_Index.find(key(entry.m_Address));
  if (found != m_Index.end()) this->GetAt(found->second).m_nValue = entry.m_nValue;
  else m_Index.emplace(key(entry.m_Address), this->AddTail(entry));
  return true;
}

template class CChangeMemoryCollection<CCodeAddress>;
template class CChangeMemoryCollection<CGeneralAddress>;
template class CChangeMemoryCollection<CDataAddress>;

void CWatchRamCollection::AddOrReplace(const CWatchRamNode& entry) {
  m_Command.SetStatus(TARGET_OK);
  if (!CTargetCommand::IsSimulator() && !emulatorTakes(m_Command, *this, entry)) return;
  ReplaceFirstOrAppend(*this, entry,
                       [&](const CWatchRamNode& node) { return node.m_dwBufferOffset == entry.m_dwBufferOffset; });
}

void CWatchRamCollection::WriteToTarget() {
  m_Command.SetStatus(TARGET_OK);
  if (CTargetCommand::IsSimulator()) {
    g_nSimWatchRamCount = 0;
    if (IsEmpty()) return;  // the old table stays for the next list
    FreeSimWatchRam();
    const std::size_t count = std::min<std::size_t>(GetCount(), kSimWatchTableCapacity);
    g_pSimWatchRam = new SimWatchRamEntry[count];
    POSITION pos = GetHeadPosition();
    for (std::size_t i = 0; i < count; ++i) {
      const CWatchRamNode& node = GetNext(pos);
      g_pSimWatchRam[i] = {static_cast<WORD>(node.m_dwBufferOffset), static_cast<BYTE>(node.m_nWidthCode),
                           node.m_Address.GetLinear()};
    }
    g_nSimWatchRamCount = static_cast<BYTE>(count);
    return;
  }
  // The emulator forgets its old list first, whatever the new one's fate.
  WORD ignored = 0;
  if (g_pGamtel) g_pGamtel->ramad_set(0, nullptr, &ignored);
  std::vector<ADRSINF_1> records;
  for (POSITION pos = GetHeadPosition(); pos;) {
    const CWatchRamNode& node = GetNext(pos);
    records.push_back({static_cast<uint16_t>(node.m_dwBufferOffset), static_cast<uint8_t>(node.m_nWidthCode),
                       node.m_Address.GetLinear()});
  }
  const auto count = static_cast<uint16_t>(records.size());
  m_Command.CallEmulator([&](CGamtel& ice, WORD* status) { return ice.ramad_set(count, records.data(), status); });
}

void FreeSimWatchRam() {
  delete[] g_pSimWatchRam;
  g_pSimWatchRam = nullptr;
  g_nSimWatchRamCount = 0;
}
