// The Format page on its own: which colour each element of each window edits, the font
// controls, Default, the size and style texts, and Apply's profile write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "settings/PropertyColorDialog.h"

namespace {

struct FormatFixture : SettingsFixture {
  CPropertyColorDialog page;
  FormatFixture() {
    // Each slot a colour of its own, so the test sees which one an element edits.
    for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) app->m_Colors[slot] = 0x100 + slot;
    // The colours are set first because the page works on its own copy, taken when it is shown.
    // Slot 56, for example, reads back as 0x100 + 56 = 0x138.
    show(page);
  }
  void chooseWindow(int row) { page.m_listWindow.OnUserSelect(row); }
  void chooseElement(int row) { page.m_listElement.OnUserSelect(row); }
  std::vector<std::string> rows(const CListBox& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetText(i, text);
      texts.push_back(text.str());
    }
    return texts;
  }
  std::string text(int id) { return page.GetDlgItem(id)->GetWindowText().str(); }
};

// Enabled for the windows whose font can be edited. Among them 1332 shows the face and opens the
// chooser, 1350 shows the size and 1351 the style.
constexpr int kFontControls[] = {1349, 1332, 1500, 1350, 1347, 1351, 1501};

LOGFONT fontOf(const char* face, LONG height, LONG weight, BYTE italic) {
  LOGFONT font;
  std::strcpy(font.lfFaceName, face);
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic;
  return font;
}

}  // namespace

TEST(FormatPage, EachWindowListsItsElementsAndEachElementEditsItsSlot) {
  FormatFixture f;
  EXPECT_EQ(f.rows(f.page.m_listWindow),
            (std::vector<std::string>{"Source", "Disassembly", "Status", "Register", "SFR", "Code", "Data",
                                      "Memory in physical segments 1 and higher", "Trace", "Watch", "Log", "Interrupt"}));
  struct Case {
    int row;
    std::vector<int> slots;  // of the elements in list order
    bool fontControls;
  } cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6}, true},
      {1, {7, 8, 9, 10, 11, 12, 13, 14}, true},
      {2, {15, 16}, false},
      {3, {17, 18}, false},
      {4, {19, 20, 21, 22, 23, 24}, true},
      {5, {25, 49, 50, 51, 56, 57, 58, 60, 59, 26, 28, 27}, true},
      {6, {29, 30, 49, 52, 53, 61, 62, 31, 33, 32}, true},
      {7, {34, 35, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 60, 59, 36, 38, 37}, true},
      {8, {39, 40, 41, 42, 43, 44}, true},
      {9, {45, 46}, true},
      {10, {47, 48}, true},
      {11, {63, 65, 64, 66}, false},
  };
  // Choosing a window refills the element list and selects its first row, so the colour button
  // must show slots[0] before any element is clicked. Slot 49 stands under rows 5, 6 and 7,
  // because the memory windows share their area colours.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    f.chooseWindow(c.row);
    ASSERT_EQ(f.page.m_listElement.GetCount(), static_cast<int>(c.slots.size()));
    EXPECT_EQ(f.page.m_listElement.GetCurSel(), 0);
    EXPECT_EQ(f.page.m_btnColor.GetColor(), 0x100u + c.slots[0]);
    for (int id : kFontControls) EXPECT_EQ(Enabled(f.page, id), c.fontControls) << id;
    for (size_t e = 0; e < c.slots.size(); ++e) {
      f.chooseElement(static_cast<int>(e));
      EXPECT_EQ(f.page.m_btnColor.GetColor(), 0x100u + c.slots[e]) << e;
    }
  }
  // The last case left the Interrupt window chosen. Its labels go by mode, text before button,
  // which is why its slots run 63, 65, 64, 66.
  EXPECT_EQ(f.rows(f.page.m_listElement),
            (std::vector<std::string>{"Text of interrupt button color(Normal)", "Interrupt button color(Normal)",
                                      "Text of interrupt button color(Auto)", "Interrupt button color(Auto)"}));
}

TEST(FormatPage, WindowsWithoutFontKeepShowingTheFontChosenBefore) {
  FormatFixture f;
  LOGFONT bold = fontOf("Bold Mono", -20, 700, 0);
  // Font indexes differ from list rows: index 8 is the font of row 4.
  f.page.m_lfFonts[8] = bold;
  f.chooseWindow(4);  // SFR
  EXPECT_EQ(f.text(1332), "Bold Mono");
  // The size is three quarters of the height: 20 * 72 / 96 = 15.
  EXPECT_EQ(f.text(1350), "15");
  EXPECT_EQ(f.text(1351), "Bold");
  // These rows have no font controls, so choosing one leaves the face, the size and the sample as
  // the SFR window set them.
  for (int row : {2, 3, 11}) {
    f.chooseWindow(row);
    EXPECT_EQ(f.text(1332), "Bold Mono") << row;
    EXPECT_EQ(f.text(1350), "15") << row;
    EXPECT_EQ(f.page.m_staticSample.GetFont()->lfHeight, -20) << row;
  }
}

TEST(FormatPage, SizeAndStyleTexts) {
  // The sign of the height does not matter, and the size is rounded: 13 gives 9.75 and shows 10,
  // 26 gives 19.5 and shows 20, but a positive 14 gives 10.5 and shows 10. Bold starts above
  // weight 400, so 401 is bold while 400 and 0 are regular.
  struct Case {
    LOGFONT font;
    const char* size;
    const char* style;
  } cases[] = {
      {fontOf("A", -13, 0, 0), "10", "Regular"},  {fontOf("A", 14, 400, 0), "10", "Regular"},
      {fontOf("A", -12, 401, 0), "9", "Bold"},    {fontOf("A", -26, 400, 1), "20", "Italic"},
      {fontOf("A", -16, 700, 1), "12", "Bold Italic"},
  };
  FormatFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    f.page.m_lfFonts[0] = c.font;
    // Going to another window and back makes the page read the font just written into m_lfFonts.
    f.chooseWindow(1);
    f.chooseWindow(0);
    EXPECT_EQ(f.text(1350), c.size);
    EXPECT_EQ(f.text(1351), c.style);
  }
}

TEST(FormatPage, TheFontChooserSizeAndWhatCountsAsAChange) {
  FormatFixture f;
  f.chooseWindow(1);  // Disassembly
  EXPECT_EQ(f.text(1350), "10");
  EXPECT_EQ(f.text(1351), "Regular");  // the default font's weight is 0
  // A copy, kept to check that the character set survives a new choice of face.
  const LOGFONT before = f.page.WorkingFont(1);
  // The size is in tenths of a point: 90 is 9 points, and 9 * 96 / 72 = 12 gives the height -12
  // expected below.
  f.ui.QueueFontAnswer(FontChoice{"DejaVu Sans Mono", 90, 400, FALSE});
  Click(f.page, 1332);
  // The chooser opens with the old font's size, also in tenths: 13 * 720 / 96 = 97.5, passed as
  // 98.
  EXPECT_EQ(f.ui.Events().back(), "font Courier New 98 1804441");
  EXPECT_EQ(f.text(1350), "9");
  EXPECT_EQ(f.text(1332), "DejaVu Sans Mono");
  EXPECT_EQ(f.page.WorkingFont(1).lfHeight, -12);
  EXPECT_STREQ(f.page.WorkingFont(1).lfFaceName, "DejaVu Sans Mono");
  EXPECT_EQ(f.page.WorkingFont(1).lfCharSet, before.lfCharSet);
  EXPECT_TRUE(f.page.IsModified());

  // The same font again is no change; a cancelled chooser changes nothing.
  f.page.SetModified(FALSE);
  f.ui.QueueFontAnswer(FontChoice{"DejaVu Sans Mono", 90, 400, FALSE});
  Click(f.page, 1332);
  EXPECT_FALSE(f.page.IsModified());
  f.ui.QueueFontAnswer(std::nullopt);
  Click(f.page, 1332);
  EXPECT_FALSE(f.page.IsModified());
  // No chooser for a window whose font cannot be edited.
  f.chooseWindow(3);
  Click(f.page, 1332);
}

TEST(FormatPage, APickedColourIsStoredAndSharedSlotsShowInEveryMemoryWindow) {
  FormatFixture f;
  f.chooseWindow(5);   // Code
  f.chooseElement(4);  // System Code & Table: slot 56
  f.ui.QueueColorAnswer(RGB(1, 2, 3));
  f.page.m_btnColor.OnUserClicked();
  EXPECT_EQ(f.page.WorkingColor(56), RGB(1, 2, 3));
  // The chooser started from the slot's current colour, 0x100 + 56 = 0x138.
  EXPECT_EQ(f.ui.Events().back(), "color 000138");
  EXPECT_TRUE(f.page.IsModified());
  f.chooseWindow(7);   // physical segments
  // Row 9 of this list is slot 56 again, so it shows the colour picked under Code.
  f.chooseElement(9);  // the same label
  EXPECT_EQ(f.page.m_btnColor.GetColor(), RGB(1, 2, 3));

  // The colour the element has already still marks the page modified.
  f.page.SetModified(FALSE);
  f.ui.QueueColorAnswer(RGB(1, 2, 3));
  f.page.m_btnColor.OnUserClicked();
  // Unlike a font, a colour is not compared with the one it replaces.
  EXPECT_TRUE(f.page.IsModified());
  EXPECT_EQ(f.app->m_Colors[56], 0x100u + 56);  // nothing reaches the application before Apply
}

TEST(FormatPage, DefaultResetsTheWindowsSlotsFontAndTheSharedAreaColours) {
  FormatFixture f;
  f.page.m_lfFonts[0] = fontOf("Other", -20, 700, 1);
  // Slot 25 belongs to the Code window. The odd value shows below that Default on Source leaves it
  // alone.
  f.page.m_crColors[25] = 1;
  f.ui.SetSysColor(COLOR_WINDOWTEXT, 0x123456);  // read when Default is pressed
  f.chooseElement(2);
  Click(f.page, 1331);
  EXPECT_EQ(f.page.WorkingColor(0), 0x123456u);
  EXPECT_EQ(f.page.WorkingColor(2), RGB(255, 0, 0));
  EXPECT_EQ(f.page.m_btnColor.GetColor(), RGB(255, 0, 0));
  // The shared area colours are reset even though the Source window lists none of them.
  for (int slot = 49; slot <= 62; ++slot) EXPECT_EQ(f.page.WorkingColor(slot), CNqBaseApp::DefaultColor(slot)) << slot;
  EXPECT_EQ(f.page.WorkingColor(7), 0x100u + 7);  // other windows' own slots stay
  EXPECT_EQ(f.page.WorkingColor(25), 1u);
  // Compares the whole structure, including the fields the page does not show.
  EXPECT_EQ(std::memcmp(&f.page.WorkingFont(0), &f.app->m_DefaultFonts[0], sizeof(LOGFONT)), 0);
  EXPECT_EQ(f.text(1332), "Courier New");
  EXPECT_EQ(f.text(1351), "Regular");
  EXPECT_TRUE(f.page.IsModified());

  // The register window's font is reset too, though the page cannot edit it.
  f.page.m_lfFonts[9].lfHeight = -30;
  f.chooseWindow(3);
  Click(f.page, 1331);
  EXPECT_EQ(f.page.WorkingFont(9).lfHeight, -13);
}

TEST(FormatPage, ApplyWritesEveryColourKeyAndFontAndAFailedWriteIsToldAndTriedAgain) {
  FormatFixture f;
  f.ui.QueueColorAnswer(RGB(9, 9, 9));
  f.page.m_btnColor.OnUserClicked();
  // Written straight into the page's copy, which does not mark the page modified; the colour
  // picked above does that.
  f.page.m_lfFonts[5].lfHeight = -21;

  // A folder where the profile should be: it cannot be written.
  ASSERT_EQ(::mkdir(f.path(kVexoIniName).c_str(), 0700), 0);
  // The application takes the new values before the profile is written, so they hold even though
  // the write fails.
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(f.app->GetColorSrcChar(), RGB(9, 9, 9));
  EXPECT_EQ(f.app->GetFontTrace().lfHeight, -21);
  ASSERT_EQ(f.ui.Boxes().size(), 1u);
  EXPECT_EQ(f.ui.Boxes()[0].text, "Cannot write specified file\r\n" + f.path(kVexoIniName));

  ASSERT_EQ(::rmdir(f.path(kVexoIniName).c_str()), 0);
  // Nothing is edited in between, so the keys read below come from writing again.
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(f.ui.Boxes().size(), 1u);
  std::istringstream profile(f.read(kVexoIniName));
  std::vector<std::string> keys;
  // Keeps the lines with an equals sign and so skips section headings and blank lines.
  for (std::string line; std::getline(profile, line);)
    if (line.find('=') != std::string::npos) keys.push_back(line);
  ASSERT_EQ(keys.size(), 67u);
  // The colour is written as a decimal number: RGB(9, 9, 9) is 9 + 9 * 256 + 9 * 65536 = 592137.
  EXPECT_EQ(keys[0], "ColorSrcChar=" + std::to_string(RGB(9, 9, 9)));
  EXPECT_EQ(keys[14], "ColorDasmLabelChar=" + std::to_string(0x100 + 14));
  // The keys do not follow slot order: key 15 holds slot 25, written as 281, and slot 15 comes at
  // key 39.
  EXPECT_EQ(keys[15], "ColorCodeAdrChar=" + std::to_string(0x100 + 25));
  EXPECT_EQ(keys[34], "ColorTraceLocChar=" + std::to_string(0x100 + 42));
  EXPECT_EQ(keys[39], "ColorStatChar=" + std::to_string(0x100 + 15));
  EXPECT_EQ(keys[66], "ColorInterruptAutoBack=" + std::to_string(0x100 + 66));
}
