/*
 * Loads and saves one font, a LOGFONT and its point size, in the settings section "Font". Both
 * directions walk the table kFields, so kFields, setField and fieldOf have to agree on what each
 * index means. A stored Height of 0 counts as no stored font, and loading then builds one from
 * string resources and fixed values.
 */
#include "frame/FontSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ui/Resources.h"
#include "resources/OstraStringIds.h"

namespace {

constexpr const char* kFont = "Font";

// The integer fields in the order they are stored, with their defaults.
struct FontField {
  const char* name;
  int defaultValue;
};
// The position in this table is the index that setField and fieldOf take, so a field added or
// moved here needs the same change in both. The names are the keys in the settings.
constexpr FontField kFields[] = {
    {"Height", 0},     {"Width", 0},      {"Escapement", 0},   {"Orientation", 0},    {"Weight", 0},
    {"Italic", 0},     {"Underline", 0},  {"StrikeOut", 0},    {"CharSet", 1},        {"OutPrecision", 0},
    {"ClipPrecision", 0}, {"Quality", 0}, {"PitchAndFamily", 0},
};

// Index 12 lands in the default branch. The BYTE casts keep the low eight bits: a stored 256
// becomes 0.
void setField(LOGFONT& f, int index, int value) {
  switch (index) {
    case 0: f.lfHeight = value; break;
    case 1: f.lfWidth = value; break;
    case 2: f.lfEscapement = value; break;
    case 3: f.lfOrientation = value; break;
    case 4: f.lfWeight = value; break;
    case 5: f.lfItalic = static_cast<BYTE>(value); break;
    case 6: f.lfUnderline = static_cast<BYTE>(value); break;
    case 7: f.lfStrikeOut = static_cast<BYTE>(value); break;
    case 8: f.lfCharSet = static_cast<BYTE>(value); break;
    case 9: f.lfOutPrecision = static_cast<BYTE>(value); break;
    case 10: f.lfClipPrecision = static_cast<BYTE>(value); break;
    case 11: f.lfQuality = static_cast<BYTE>(value); break;
    default: f.lfPitchAndFamily = static_cast<BYTE>(value); break;
  }
}

// The index has to be a position in kFields, 0 to 12, as the loop in SaveFontSetting gives it.
int fieldOf(const LOGFONT& f, int index) {
  const int values[] = {static_cast<int>(f.lfHeight), static_cast<int>(f.lfWidth), static_cast<int>(f.lfEscapement),
                        static_cast<int>(f.lfOrientation), static_cast<int>(f.lfWeight), f.lfItalic, f.lfUnderline,
                        f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                        f.lfPitchAndFamily};
  return values[index];
}

void setFace(LOGFONT& f, const std::string& face) {
  // strncpy writes no terminator when the name fills its limit; the zeroed last byte provides it.
  // A longer name is cut.
  std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
  std::strncpy(f.lfFaceName, face.c_str(), LF_FACESIZE - 1);
}

int stringNumber(UINT id, int base) {
  return static_cast<int>(std::strtoul(AfxLoadString(id).GetString(), nullptr, base));
}

}  // namespace

void LoadFontSetting(const ostra::OstraSettings& settings, LOGFONT& font, int& pointSize) {
  font = LOGFONT{};
  if (settings.GetProfileInt(kFont, "Height", 0) != 0) {
    for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i)
      setField(font, i, settings.GetProfileInt(kFont, kFields[i].name, kFields[i].defaultValue));
    setFace(font, settings.GetProfileString(kFont, "FaceName", "System"));
    pointSize = settings.GetProfileInt(kFont, "PointSize", 0);
    return;
  }
  // The language's own font: its numbers stand in the string table.
  font.lfCharSet = static_cast<BYTE>(stringNumber(IDS_FONT_CHARSET, 10));
  // Base 16 lets the string hold a negative height as a bit pattern: "FFFFFFF4" would come out as
  // -12 after the cast to int.
  font.lfHeight = stringNumber(IDS_FONT_HEIGHT, 16);
  font.lfPitchAndFamily = static_cast<BYTE>(stringNumber(IDS_FONT_PITCH, 10));
  pointSize = stringNumber(IDS_FONT_POINTS, 10);
  setFace(font, "Terminal");
  font.lfWeight = 400;
  font.lfOutPrecision = 1;
  font.lfClipPrecision = 2;
  font.lfQuality = 1;
}

void SaveFontSetting(const ostra::OstraSettings& settings, const LOGFONT& font, int pointSize) {
  // Writing a height of 0 would hide the other values from LoadFontSetting.
  if (font.lfHeight == 0) return;
  for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i)
    settings.WriteProfileInt(kFont, kFields[i].name, fieldOf(font, i));
  settings.WriteProfileString(kFont, "FaceName", font.lfFaceName);
  settings.WriteProfileInt(kFont, "PointSize", pointSize);
}
