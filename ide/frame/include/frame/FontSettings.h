// The font of the editors, the output window and the project tree, kept in the settings'
// section "Font": a LOGFONT and a point size in twentieths of a point. Without a stored
// height the font comes from the string table's language-dependent values.
#pragma once

#include "ostra/ToolSettings.h"
#include "platform/ui/WinTypes.h"

void LoadFontSetting(const ostra::OstraSettings& settings, LOGFONT& font, int& pointSize);
// Writes nothing for a font without a height.
void SaveFontSetting(const ostra::OstraSettings& settings, const LOGFONT& font, int pointSize);
