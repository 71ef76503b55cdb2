// The window-system records that the debugger stores in its project files and settings,
// in their Windows layout: COLORREF is 0x00BBGGRR, LOGFONT 60 bytes in its single-byte
// form, WINDOWPLACEMENT 44 bytes. Files hold them byte for byte, so the layouts are fixed
// here and checked at compile time.
#pragma once

#include <cstddef>

#include "platform/afx/AfxTypes.h"

using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

// The system colours the debugger asks for (GetSysColor).
enum SysColorIndex : int {
  COLOR_WINDOW = 5,
  COLOR_WINDOWTEXT = 8,
  COLOR_BTNFACE = 15,
  COLOR_BTNTEXT = 18,
  COLOR_3DLIGHT = 22,
};

constexpr int LF_FACESIZE = 32;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE FIXED_PITCH = 1;

struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // UTF-8, zero-terminated
};
static_assert(sizeof(LOGFONT) == 60 && offsetof(LOGFONT, lfItalic) == 20 && offsetof(LOGFONT, lfFaceName) == 28);

struct POINT {
  LONG x = 0;
  LONG y = 0;
};
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct WINDOWPLACEMENT {
  UINT length = 0;
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};
static_assert(sizeof(WINDOWPLACEMENT) == 44 && offsetof(WINDOWPLACEMENT, ptMinPosition) == 12 &&
              offsetof(WINDOWPLACEMENT, ptMaxPosition) == 20 && offsetof(WINDOWPLACEMENT, rcNormalPosition) == 28);
