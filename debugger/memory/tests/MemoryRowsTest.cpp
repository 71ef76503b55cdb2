// The rows of the three memory windows over a small map fixture: texts and colour keys
// of every attribute, row addresses, the ASCII column, reverse order, the header labels,
// a row that crosses into the SFR area, failed reads and a disconnected emulator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MemoryFixture.h"
#include "resources/VexoStrings.h"

namespace {

// Each hex text brings its own leading blank, so the cells are joined without a separator and
// 0x18, 0x19 read " 18 19". A test that compares with this must start its expected text with a
// blank too.
std::string hexOf(const MemoryRow& row) {
  std::string text;
  for (const MemoryCellText& c : row.cells) text += c.hex;
  return text;
}
// The single ASCII characters carry no blank, unlike the hex texts. One is put in front of the
// whole column here, so a hidden row of 8 cells reads " ********".
std::string asciiOf(const MemoryRow& row) {
  std::string text = " ";
  for (const MemoryCellText& c : row.cells) text += c.ascii;
  return text;
}

// The order of the members is the order of construction. The application, limits and maps stand
// before the model is built, and the model is destroyed first, while the application and the
// memory it was given still exist. Tests change the ICE type, layout and memory values after
// construction, and the next Row call has to show the change.
struct Bench {
  AppFixture f;
  ScopedLimits limits;
  ScopedMaps maps;
  FakeMemory memory;
  CMemoryRowModel model;
  // The first three maps are installed as the maps of the test, while readerMap only decides what
  // the fake memory answers. The two may differ: a data window can be read from a reader that
  // reports user code everywhere.
  Bench(MemoryKind kind, const DclLimitValues& l, const MapTriples& code, const MapTriples& data,
        const MapTriples& general, const MapTriples& readerMap)
      : limits(l), maps(code, data, general), memory(readerMap), model(kind, *f.app, memory) {}
};

// The physical segments start at 0x10000 in every test here, so only their end is a parameter. The
// SFR area defaults to 0xF000 to 0xF0FF.
DclLimitValues limits(DWORD codeEnd, DWORD dataStart, DWORD dataEnd, DWORD generalEnd, DWORD sfrStart = 0xF000,
                      DWORD sfrEnd = 0xF0FF) {
  DclLimitValues l;
  l.codeEnd = codeEnd;
  l.dataStart = dataStart;
  l.dataEnd = dataEnd;
  l.generalStart = 0x10000;
  l.generalEnd = generalEnd;
  // The segment is the part of the address above its low 16 bits: an end of 0x2FFFF gives 2,
  // 0x1FFFF gives 1.
  l.lastSegment = static_cast<BYTE>(generalEnd >> 16);
  l.sfrStart = sfrStart;
  l.sfrEnd = sfrEnd;
  return l;
}

}  // namespace

// One row per attribute: row i of 8 bytes lies in the range of attribute 1 << i.
TEST(MemoryRows, EveryAttributeInEveryKind) {
  // Short names keep the tables below readable. WT, the plain window text colour, is expected
  // wherever a kind has no colour of its own for an attribute, as for the code attributes in a
  // data window.
  constexpr int NA = COLOR_SLOT_ColorDataCharNA, SC = COLOR_SLOT_ColorDataCharSC, UC = COLOR_SLOT_ColorDataCharUC,
                SD = COLOR_SLOT_ColorDataCharSD, UD = COLOR_SLOT_ColorDataCharUD, SCD = COLOR_SLOT_ColorDataCharSCD,
                UCD = COLOR_SLOT_ColorDataCharUCD, SCT = COLOR_SLOT_ColorDataCharSCT,
                UCT = COLOR_SLOT_ColorDataCharUCT, CROM = COLOR_SLOT_ColorDataCharCROM,
                MO = COLOR_SLOT_ColorDataCharMO, TEST = COLOR_SLOT_ColorDataCharTEST,
                SFR = COLOR_SLOT_ColorDataCharSFR, ROMWIN = COLOR_SLOT_ColorDataCharROMWIN, WT = kWindowTextColor;
  struct Expect {
    int color;
    bool hidden;
  };
  // The index into rows is the bit number of the attribute, so rows[12] is the expectation for
  // 0x1000. The data kind appears twice because the ICE type decides whether that one row is
  // hidden: type 7 hides it, type 4 shows it.
  struct KindCase {
    const char* name;
    MemoryKind kind;
    int iceType;
    Expect rows[14];
  } kinds[] = {
      {"code", MemoryKind::Code, 7,
       {{NA, 1}, {SC, 0}, {UC, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {SCT, 0}, {UCT, 0}, {CROM, 1}, {MO, 0},
        {TEST, 1}, {WT, 0}, {WT, 0}}},
      {"data on an emulator", MemoryKind::Data, 7,
       {{NA, 1}, {WT, 0}, {WT, 0}, {SD, 0}, {UD, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0},
        {WT, 0}, {SFR, 1}, {ROMWIN, 1}}},
      {"data on the simulator", MemoryKind::Data, 4,
       {{NA, 1}, {WT, 0}, {WT, 0}, {SD, 0}, {UD, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0}, {WT, 0},
        {WT, 0}, {SFR, 0}, {ROMWIN, 1}}},
      {"physical segments", MemoryKind::General, 7,
       {{NA, 1}, {SC, 0}, {UC, 0}, {SD, 0}, {UD, 0}, {SCD, 0}, {UCD, 0}, {SCT, 0}, {UCT, 0}, {CROM, 1}, {MO, 0},
        {TEST, 1}, {WT, 0}, {WT, 0}}},
  };
  for (const KindCase& k : kinds) {
    // Row 0 of the physical window is address 0x10000, so the reader's ranges must start there.
    // With base 0 every read of that window would fall outside the reader's map.
    const DWORD base = k.kind == MemoryKind::General ? 0x10000 : 0;
    // The SFR area is the data range of attribute 0x1000 (row 12).
    Bench b(k.kind, limits(0xFFFF, 0, 0xFFFF, 0x1FFFF, 0x60, 0x67), EveryAttribute(0), EveryAttribute(0),
            EveryAttribute(0x10000), EveryAttribute(base));
    b.f.app->m_nIceType = k.iceType;
    for (int row = 0; row < 14; ++row) {
      SCOPED_TRACE(std::string(k.name) + " attribute " + std::to_string(1 << row));
      const MemoryRow r = b.model.Row(row);
      const Expect& e = k.rows[row];
      // With 8 bytes a row and 8 bytes a range, a row never mixes two attributes. Row 12 covers
      // 0x60 to 0x67, exactly the SFR limits given above.
      const DWORD first = base + 8 * static_cast<DWORD>(row);
      std::string hex, ascii = " ";
      // The fake memory answers with the low byte of the address, so the expected text follows
      // from the address alone. Row 3 (0x18 to 0x1F) gives eight dots, row 5 (0x28 to 0x2F) gives
      // "()*+,-./".
      for (DWORD a = first; a < first + 8; ++a) {
        char cell[8];
        std::snprintf(cell, sizeof cell, " %02X", static_cast<unsigned>(a & 0xFF));
        hex += e.hidden ? " **" : cell;
        ascii += e.hidden ? '*' : (a & 0xFF) >= 0x20 && (a & 0xFF) < 0x7F ? static_cast<char>(a & 0xFF) : '.';
      }
      EXPECT_EQ(hexOf(r), hex);
      EXPECT_EQ(asciiOf(r), ascii);
      for (const MemoryCellText& c : r.cells) EXPECT_EQ(c.color, e.color);
    }
    // The reader answers all 14 ranges with TARGET_OK, so the stars come from the attribute and
    // not from a failed read. A hidden cell must not set the mark, or all later rows would be
    // hidden with it.
    EXPECT_FALSE(b.model.readFailed) << k.name;
  }
}

TEST(MemoryRows, AddressesAsciiReverseAndHeader) {
  // Each case gets a bench of its own. set prepares it, result then reads the model and packs
  // several answers into one string, which allows a single comparison for cases of different
  // shape.
  struct Case {
    const char* name;
    MemoryKind kind;
    std::function<void(Bench&)> set;
    std::function<std::string(Bench&)> result;
    std::string expected;
  } cases[] = {
      {"a code memory up to 0x1FFFF: FFF8 then five digits", MemoryKind::Code, [](Bench&) {},
       [](Bench& b) {
         // The address column is always 5 characters wide: four digits and a blank, or five
         // digits. The row count is 0x20000 bytes / 8 = 16384.
         return b.model.Row(0xFFF8 / 8).address + "|" + b.model.Row(0x10000 / 8).address + "|" +
                std::to_string(b.model.TotalRows());
       },
       "FFF8 |10000 |16384"},
      {"0x41 and 0x0A", MemoryKind::Data,
       [](Bench& b) {
         b.memory.values[0x100] = 0x41;
         b.memory.values[0x101] = 0x0A;
       },
       [](Bench& b) {
         const MemoryRow r = b.model.Row(0x100 / 8);
         return r.cells[0].hex + r.cells[0].ascii + r.cells[1].hex + r.cells[1].ascii;
       },
       " 41A 0A."},
      {"reversed, 8 a row, format 0: labels +7 to +0 and 0x107 leftmost", MemoryKind::Data,
       [](Bench& b) {
         b.model.layout.format = 0;
         b.model.layout.reverse = true;
       },
       [](Bench& b) {
         // cells[0] is the leftmost cell on the screen, not the lowest address. In reverse order
         // it holds 0x107 and cells[7] holds 0x100, hence " 07 00".
         const MemoryRow r = b.model.Row(0x100 / 8);
         return b.model.HeaderText() + "|" + r.cells[0].hex + r.cells[7].hex + "|" +
                std::to_string(r.addressColor == COLOR_SLOT_ColorDataAdrRevChar);
       },
       "Adrs  +7 +6 +5 +4 +3 +2 +1 +0| 07 00|1"},
      {"labels from +10 on have no blank", MemoryKind::Code, [](Bench& b) { b.model.layout.bytesPerRow = 18; },
       [](Bench& b) { return b.model.HeaderText().substr(5 + 15 * 3); }, " +F+10+11"},
      {"format 1 and 2 headers, and the header scrolls", MemoryKind::Data,
       [](Bench& b) { b.model.layout.bytesPerRow = 2; },
       [](Bench& b) {
         // Both format 2 texts are taken before the format is changed, since the header is built
         // from the layout at each call. The argument 3 drops three characters: "Adrs  +0" becomes
         // "s  +0". Format 1 has no hex column and therefore no labels.
         std::string text = b.model.HeaderText() + "|" + b.model.HeaderText(3) + "|";
         b.model.layout.format = 1;
         return text + b.model.HeaderText();
       },
       "Adrs  +0 +1  ASCII|s  +0 +1  ASCII|Adrs  ASCII"},
      {"physical rows show the offset in the segment", MemoryKind::General, [](Bench& b) { b.model.segment = 2; },
       [](Bench& b) { return b.model.Row(0x500 / 8).address + std::to_string(b.model.TotalRows()); }, "0500 8192"},
      {"data rows below the lowest data address take the ASCII colour", MemoryKind::Data, [](Bench&) {},
       [](Bench& b) {
         // The data area of this table starts at 0x100. Row 0 lies below it, row 0x200 / 8 = 64
         // above, so the two rows need different address colours.
         return std::to_string(b.model.Row(0).addressColor == COLOR_SLOT_ColorDataAsciiChar) +
                std::to_string(b.model.Row(0x200 / 8).addressColor == COLOR_SLOT_ColorDataAdrChar);
       },
       "11"},
      {"characters per line and layout words", MemoryKind::Code, [](Bench&) {},
       [](Bench& b) {
         // With 8 bytes a row, format 0 takes 5 + 8 * 3 = 29 characters, format 1 takes 5 + 1 + 8
         // = 14 and format 2 takes 29 + 2 + 8 = 39. The layout word has the bytes per row in its
         // high byte and 1 << format in its low byte, so format 2 gives 0x804.
         std::string text;
         for (int format : {0, 1, 2}) {
           b.model.layout.format = format;
           char part[32];
           std::snprintf(part, sizeof part, "%d:%X ", b.model.layout.CharsPerLine(),
                         static_cast<unsigned>(b.model.layout.LayoutWord()));
           text += part;
         }
         return text;
       },
       "29:801 14:802 39:804 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b(c.kind, limits(0x1FFFF, 0x100, 0xFFFF, 0x2FFFF), {{0, 0x1FFFF, MAP_USER_CODE}},
            {{0, 0xFFFF, MAP_USER_DATA}}, {{0x10000, 0x2FFFF, MAP_USER_DATA}},
            c.kind == MemoryKind::General ? MapTriples{{0x10000, 0x2FFFF, MAP_USER_DATA}}
                                          : MapTriples{{0, 0x1FFFF, MAP_USER_CODE}});
    c.set(b);
    EXPECT_EQ(c.result(b), c.expected);
  }
}

// A row of 9 cells from 6 bytes below the SFR area: RAM colour, then the SFR colour from
// the boundary on; the SFR cells unreadable on an emulator, shown on the simulator. Rows
// of 8 or 16 never cross a boundary.
TEST(MemoryRows, ARowCrossingIntoTheSfrArea) {
  for (int iceType : {7, 4}) {
    Bench b(MemoryKind::Data, limits(0xFFFF, 0, 0xFFFF, 0x1FFFF, 0xF000, 0xF0FF), {},
            {{0, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xF0FF, MAP_SFR}}, {},
            {{0, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xF0FF, MAP_SFR}});
    b.f.app->m_nIceType = iceType;
    b.model.layout.bytesPerRow = 9;
    // Row 0x1AAA starts at 0xEFFA: 6 cells of RAM, 3 of SFR.
    const MemoryRow r = b.model.Row(0xEFFA / 9);
    // The remaining checks count cells from 0xEFFA. Stopping here on a wrong row avoids nine
    // misleading colour failures for each ICE type.
    ASSERT_EQ(r.address, "EFFA ");
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(std::to_string(iceType) + " cell " + std::to_string(i));
      EXPECT_EQ(r.cells[i].color, i < 6 ? COLOR_SLOT_ColorDataCharUD : COLOR_SLOT_ColorDataCharSFR);
      const bool hidden = i >= 6 && iceType != 4;
      // Only hidden or not is compared. The colour check above holds for both ICE types: an
      // unreadable SFR cell keeps the SFR colour.
      EXPECT_EQ(r.cells[i].hex == " **", hidden);
    }
    b.model.layout.bytesPerRow = 16;
    // This row runs from 0xEFF0 to 0xEFFF and ends just before the SFR area, so all 16 cells keep
    // the RAM colour.
    const MemoryRow whole = b.model.Row(0xEFF0 / 16);
    for (const MemoryCellText& c : whole.cells) EXPECT_EQ(c.color, COLOR_SLOT_ColorDataCharUD);
  }
}

// A communication error during a paint: that row and every later one, in this paint and
// the next, shows " **" without reading, until the owner clears the mark at an update.
TEST(MemoryRows, AFailedReadHidesEverythingUntilTheNextUpdate) {
  for (MemoryKind kind : {MemoryKind::Code, MemoryKind::Data}) {
    Bench b(kind, limits(0xFFFF, 0, 0xFFFF, 0x1FFFF), {{0, 0xFFFF, MAP_USER_CODE}}, {{0, 0xFFFF, MAP_USER_DATA}},
            {}, {{0, 0xFFFF, MAP_USER_DATA}});
    // 0x23 is the fourth cell of row 4 (0x20 to 0x27). The three cells before it can be read, yet
    // the whole row is expected as stars.
    b.memory.failing.insert(0x23);
    EXPECT_EQ(hexOf(b.model.Row(3)), " 18 19 1A 1B 1C 1D 1E 1F");
    EXPECT_EQ(hexOf(b.model.Row(4)), " ** ** ** ** ** ** ** **");
    EXPECT_TRUE(b.model.readFailed);
    const int reads = b.memory.reads;
    EXPECT_EQ(asciiOf(b.model.Row(5)), " ********");
    EXPECT_EQ(hexOf(b.model.Row(0)), " ** ** ** ** ** ** ** **") << "a later paint";
    EXPECT_EQ(b.memory.reads, reads) << "nothing more is read";
    b.memory.failing.clear();
    // Making the address readable again is not enough. The model keeps its mark until somebody
    // outside clears it, which the test does here in place of the owner.
    b.model.readFailed = false;
    EXPECT_EQ(hexOf(b.model.Row(0)), " 00 01 02 03 04 05 06 07");
  }
}

// Kinds 5, 7 and 8 that lost the target system: 7188 once, then the window is failed.
TEST(MemoryRows, ADisconnectedEmulatorShowsOneMessage) {
  for (int iceType : {2, 4, 5, 7, 8}) {
    SCOPED_TRACE(iceType);
    Bench b(MemoryKind::Code, limits(0xFFFF, 0, 0xFFFF, 0x1FFFF), {{0, 0xFFFF, MAP_USER_CODE}}, {}, {},
            {{0, 0xFFFF, MAP_USER_CODE}});
    b.f.app->m_nIceType = iceType;
    b.f.app->m_bTargetDisconnected = 1;
    // Four rows are asked for, so a message for each row or each cell would show up in the count
    // of boxes.
    for (int row = 0; row < 4; ++row) b.model.Row(row);
    const bool lost = iceType == 5 || iceType == 7 || iceType == 8;
    ASSERT_EQ(b.f.ui.Boxes().size(), lost ? 1u : 0u);
    EXPECT_EQ(b.model.readFailed, lost);
    if (lost) {
      EXPECT_EQ(b.f.ui.Boxes()[0].text, b.f.app->LoadResourceString(IDS_TARGET_DISCONNECTED).str());
      EXPECT_EQ(b.f.ui.Boxes()[0].type, UINT{MB_SYSTEMMODAL | MB_ICONSTOP});
      // The one read is answered with TARGET_OK, so it is the disconnected flag and not a status
      // that fails the window. Nothing is read after it.
      EXPECT_EQ(b.memory.reads, 1);
    }
  }
}

// The caret cell: its texts, colour and columns; the cell under a double click.
TEST(MemoryRows, CaretCellAndHitTest) {
  Bench b(MemoryKind::Data, limits(0xFFFF, 0, 0xFFFF, 0x2FFFF), {}, {{0, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xFFFF, MAP_NA}},
          {{0x10000, 0x2FFFF, MAP_USER_DATA}}, {{0, 0xEFFF, MAP_USER_DATA}});
  CMemoryRowModel::CaretCell c = b.model.Caret(0x10A, true);
  EXPECT_EQ(c.hex + c.ascii, "0A.");
  EXPECT_EQ(c.color, COLOR_SLOT_ColorDataEmphasis);
  // 0x10A / 8 is row 0x21 with offset 2. The hex digits start at column 6, after 5 address
  // characters and a blank, so they stand at 2 * 3 + 6 = 12. The ASCII column starts at 7 + 3 * 8
  // = 31, which gives 33.
  EXPECT_EQ(c.row, 0x21);
  EXPECT_EQ(c.hexChar, 2 * 3 + 6);
  EXPECT_EQ(c.asciiChar, 2 + 7 + 3 * 8);
  // 0xF100 lies in the range without memory: two stars for the hex digits and one for the
  // character. Asked for without emphasis, the cell takes the colour of its region.
  c = b.model.Caret(0xF100, false);
  EXPECT_EQ(c.hex + c.ascii, "***");
  EXPECT_EQ(c.color, COLOR_SLOT_ColorDataCharNA);
  b.model.layout.reverse = true;
  EXPECT_EQ(b.model.Caret(0x100, false).hexChar, 7 * 3 + 6);
  // Characters 8 wide, lines 16 high, 10 rows from row 0x1E: the leftmost cell of the
  // row at 0x100 of a reversed window is 0x107.
  EXPECT_EQ(b.model.HexCellAt(6 * 8, 2 * 16, 8, 16, 10, 0x1E), 0x107);
  // One pixel further left is column 5, the blank between the address and the first digits, which
  // belongs to no cell.
  EXPECT_EQ(b.model.HexCellAt(6 * 8 - 1, 2 * 16, 8, 16, 10, 0x1E), -1);
  EXPECT_EQ(b.model.HexCellAt(6 * 8 + 24 * 8, 0, 8, 16, 10, 0), -1) << "past the last cell";
  EXPECT_EQ(b.model.HexCellAt(6 * 8, 10 * 16, 8, 16, 10, 0), -1) << "below the visible rows";
}
