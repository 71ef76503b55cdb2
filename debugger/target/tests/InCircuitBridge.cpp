// A stand-in for the outside bridge library through which target kind 3 is reached: an
// in-circuit emulator that names itself, answers its information block and takes every
// other command with status 0. Requests and replies are big-endian, command code first.
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kSiceinfRd = 0x0A00;
constexpr uint16_t kIceinfRd = 0x1104;

uint32_t put(uint8_t* reply, uint32_t at, uint32_t value, int width) {
  for (int i = width; i-- > 0;) reply[at++] = static_cast<uint8_t>(value >> (8 * i));
  return at;
}

uint32_t putText(uint8_t* reply, uint32_t at, const std::string& text) {
  reply[at++] = static_cast<uint8_t>(text.size());
  std::memcpy(reply + at, text.data(), text.size());
  return at + static_cast<uint32_t>(text.size());
}

}  // namespace

extern "C" {

int32_t AshlingInitialise() { return 1; }
int32_t AshlingDeinitialise() { return 1; }

int32_t AshlingSendReceivePacket(const uint8_t* request, uint32_t length, uint8_t* reply, uint32_t* replyLength) {
  if (length < 2 || *replyLength < 64) return 0;
  const uint16_t code = static_cast<uint16_t>(request[0] << 8 | request[1]);
  uint32_t at = put(reply, 0, 0, 2);
  if (code == kSiceinfRd) at = putText(reply, at, length >= 4 && request[3] == 0 ? "J5ICE" : "1.00");
  if (code == kIceinfRd) at = putText(reply, put(reply, put(reply, at, 1, 2), 2, 2), "TCD");
  *replyLength = at;
  return 1;
}
}
