// A stand-in for the outside bridge library: replies with the request reversed behind a
// status word of 0; a request starting 0xFF claims a reply longer than the buffer, one
// starting 0xFE fails. It counts its initialisations for the test that loads it too.
#include <cstdint>

namespace {
int g_initialised = 0, g_deinitialised = 0;
}

extern "C" {

int32_t AshlingInitialise() { return ++g_initialised; }
int32_t AshlingDeinitialise() { return ++g_deinitialised; }

int32_t AshlingSendReceivePacket(const uint8_t* request, uint32_t length, uint8_t* reply,
                                 uint32_t* replyLength) {
  if (length && request[0] == 0xFE) return 0;
  if (length && request[0] == 0xFF) {
    *replyLength += 1;
    return 1;
  }
  if (length + 2 > *replyLength) return 0;
  reply[0] = reply[1] = 0;
  for (uint32_t i = 0; i < length; ++i) reply[2 + i] = request[length - 1 - i];
  *replyLength = length + 2;
  return 1;
}

void FakeBridgeCounts(int* initialised, int* deinitialised) {
  *initialised = g_initialised;
  *deinitialised = g_deinitialised;
}
}
