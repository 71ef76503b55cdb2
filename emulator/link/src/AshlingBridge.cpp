#include "AshlingBridge.h"

#include "LinkMessages.h"
#include "platform/Path.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace {

constexpr std::size_t kMaxPathBytes = 260;

}  // namespace

std::string CAshlingBridge::FileName() {
  std::string key = platform::format("%s\\%s", "SOFTWARE\\Ashling MicroSystems Ltd.", "ASHZQJ5\\InstDir");
  auto value = platform::RegistryStore::currentUser().readValue(key, "InstDir");
  // A value too long for the registry read counts as missing, as it would there.
  if (value && !value->empty() && value->size() < kMaxPathBytes) return *value;
  return platform::joinPath(platform::programFolder(), "ASHZQJ5.DLL");
}

bool CAshlingBridge::Load() {
  Unload();
  std::string name = FileName();
  if (m_Library.load(name)) {
    m_pfnInitialise = m_Library.function<AshlingInitialiseFn>("AshlingInitialise");
    m_pfnDeinitialise = m_Library.function<AshlingDeinitialiseFn>("AshlingDeinitialise");
    m_pfnSendReceive = m_Library.function<AshlingSendReceivePacketFn>("AshlingSendReceivePacket");
  }
  if (!m_pfnInitialise || !m_pfnDeinitialise || !m_pfnSendReceive) {
    m_pfnInitialise = nullptr, m_pfnDeinitialise = nullptr, m_pfnSendReceive = nullptr;
    m_Library.unload();
    ShowLinkMessage(kMsgBridgeLoad, {name});
    return false;
  }
  m_pfnInitialise();
  return true;
}

void CAshlingBridge::Unload() {
  if (m_pfnDeinitialise) m_pfnDeinitialise();
  m_pfnInitialise = nullptr, m_pfnDeinitialise = nullptr, m_pfnSendReceive = nullptr;
  m_Library.unload();
}

int CAshlingBridge::SendReceive(const uint8_t* request, uint16_t length, uint8_t* reply,
                                uint32_t capacity, uint16_t* replyLength) {
  *replyLength = 0;
  if (!m_pfnSendReceive) return -10;
  uint32_t got = capacity;
  if (m_pfnSendReceive(request, length, reply, &got) != 1) return -10;
  if (got > capacity || got > 0xFFFF) return -10;
  *replyLength = static_cast<uint16_t>(got);
  return 1;
}
