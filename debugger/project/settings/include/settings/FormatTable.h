// What the Format page offers: its twelve windows in list order, each with its elements
// (a label of the string table and the colour slot it sets), the font slot edited with
// it and the colour slots its Default resets; and the size and style texts of a font.
#pragma once

#include <span>

#include "platform/afx/CString.h"
#include "platform/ui/WinTypes.h"

struct FormatElement {
  UINT labelId;
  int colorSlot;
};

struct FormatWindow {
  UINT nameId;
  std::span<const FormatElement> elements;
  int fontSlot;        // -1: the window has no font
  bool fontEditable;   // the page's font controls are enabled
  int firstOwnSlot;    // the window's own colour slots, which Default resets
  int lastOwnSlot;
};

std::span<const FormatWindow> FormatWindows();

// The memory-attribute colours the three memory windows share; Default resets them
// whatever window is chosen.
constexpr int kFirstAreaColorSlot = 49;
constexpr int kLastAreaColorSlot = 62;

// The font's size as the page shows it: its height over 1.3, truncated ("10" for -13).
CString FontSizeText(const LOGFONT& font);
// The string of the font's style: regular, italic, bold (weight above 400), bold italic.
UINT FontStyleTextId(const LOGFONT& font);
