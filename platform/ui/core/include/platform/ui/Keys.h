// Keys and mouse buttons as the views see them: virtual-key codes, the MK_ flags of the
// mouse handlers, the wheel's steps of 120, and GetKeyState over the keys the
// user-interface thread was told of (the back end tells of every key going down or up;
// tests do the same).
#pragma once

#include <cstdint>

#include "platform/ui/Resources.h"

using SHORT = std::int16_t;

constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;  // Alt
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;  // Page Up
constexpr WORD VK_NEXT = 0x22;   // Page Down
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_APPS = 0x5D;  // the menu key

constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

constexpr int WHEEL_DELTA = 120;

// The bit of a key-down's flags that says the key was already down (auto-repeat).
constexpr UINT KF_REPEAT = 0x4000;
// The bit of a key-down's flags that says Alt is held.
constexpr UINT KF_ALTDOWN = 0x2000;

// The high bit (negative) while the key is down.
SHORT GetKeyState(int virtualKey);

// What the back end tells of keys: a key went down, and the flags its key-down message
// carries (KF_REPEAT when it was down already, KF_ALTDOWN with Alt); a key went up.
UINT AfxKeyWentDown(WORD virtualKey);
void AfxKeyWentUp(WORD virtualKey);
// Every key up (the window lost the focus).
void AfxReleaseAllKeys();
// The MK_ flags of the Shift and Control keys as they stand, with the buttons given.
UINT AfxMouseKeyFlags(UINT buttons);

// Whole notches of a wheel turn, the rest kept for the next turn: 360 gives 3.
class CWheelNotches {
 public:
  int Add(int zDelta);

 private:
  int m_rest = 0;
};
