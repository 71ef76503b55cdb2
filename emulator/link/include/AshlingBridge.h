// The outside bridge library of model 3, which talks to its emulator itself. It is found
// by the whole file name in the user's registry value "InstDir" of key
// "SOFTWARE\Ashling MicroSystems Ltd.\ASHZQJ5\InstDir", else as "ASHZQJ5.DLL" beside the
// program (libASHZQJ5.so or ASHZQJ5.so). Its entry points, all C functions:
//   AshlingInitialise ()    once after loading;
//   AshlingDeinitialise ()  before unloading;
//   AshlingSendReceivePacket (request, request length, reply buffer, reply length in/out):
//     sends the command packet, places the whole reply packet in the buffer, stores its
//     length and returns 1 on success. The length holds the buffer's size on entry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DynamicLibrary.h"

extern "C" {
typedef int32_t (*AshlingInitialiseFn)();
typedef int32_t (*AshlingDeinitialiseFn)();
typedef int32_t (*AshlingSendReceivePacketFn)(const uint8_t* request, uint32_t requestLength,
                                              uint8_t* reply, uint32_t* replyLength);
}

class CAshlingBridge {
 public:
  CAshlingBridge() = default;
  ~CAshlingBridge() { Unload(); }
  CAshlingBridge(const CAshlingBridge&) = delete;
  CAshlingBridge& operator=(const CAshlingBridge&) = delete;

  // Loads and initialises the library; on failure shows the message with the file name
  // and stays unbound. True when bound.
  bool Load();
  void Unload();
  bool IsBound() const { return m_pfnSendReceive != nullptr; }
  // 1 when the bridge returned 1 with a reply that fits the buffer, else -10.
  int SendReceive(const uint8_t* request, uint16_t length, uint8_t* reply, uint32_t capacity,
                  uint16_t* replyLength);
  // The file name the library is loaded by.
  static std::string FileName();

 private:
  platform::DynamicLibrary m_Library;
  AshlingInitialiseFn m_pfnInitialise = nullptr;
  AshlingDeinitialiseFn m_pfnDeinitialise = nullptr;
  AshlingSendReceivePacketFn m_pfnSendReceive = nullptr;
};
