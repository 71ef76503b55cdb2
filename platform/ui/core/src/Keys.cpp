/*
 * Keeps one process-wide table of the virtual keys that are down, fed by the key-down and key-up
 * reports, and answers key state and mouse flag queries from it. It also turns wheel movement into
 * whole notches.
 */
#include "platform/ui/Keys.h"

#include <bitset>

namespace {

std::bitset<256>& keysDown() {
  static std::bitset<256> keys;
  return keys;
}

}  // namespace

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  // As a SHORT this value is negative, which is why AfxMouseKeyFlags tests for less than zero.
  return keysDown().test(static_cast<std::size_t>(virtualKey)) ? static_cast<SHORT>(0x8000) : 0;
}

UINT AfxKeyWentDown(WORD virtualKey) {
  if (virtualKey > 255) return 0;
  // Must be read before the key is set below, or the first press would already look like a repeat.
  UINT flags = keysDown().test(virtualKey) ? KF_REPEAT : 0;
  keysDown().set(virtualKey);
  if (virtualKey != VK_MENU && keysDown().test(VK_MENU)) flags |= KF_ALTDOWN;
  return flags;
}

void AfxKeyWentUp(WORD virtualKey) {
  if (virtualKey <= 255) keysDown().reset(virtualKey);
}

void AfxReleaseAllKeys() { keysDown().reset(); }

UINT AfxMouseKeyFlags(UINT buttons) {
  UINT flags = buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
  if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
  return flags;
}

// The part short of a notch is carried over: with a WHEEL_DELTA of 120, two calls with 60 return 0
// and then 1.
int CWheelNotches::Add(int zDelta) {
  m_rest += zDelta;
  const int notches = m_rest / WHEEL_DELTA;
  m_rest -= notches * WHEEL_DELTA;
  return notches;
}
