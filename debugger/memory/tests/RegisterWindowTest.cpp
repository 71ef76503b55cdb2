// The register windows without a display: the forms of the group masks, the cells'
// texts from the register image, the change dialog's texts and checks, the display
// toggles, and record 0x11.
#include <gtest/gtest.h>

#include <sstream>

#include "AppFixture.h"
#include "frame/ViewManagement.h"
#include "memory/RegisterChangeDialog.h"
#include "memory/RegisterForms.h"
#include "memory/RegisterViews.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"
#include "target/AnlyExpVexo.h"
#include "target/CacheMarks.h"
#include "target/RegisterCommand.h"
#include "target/RegisterIdTable.h"

namespace {

// The application with its evaluator and a register image that needs no target; stale,
// the image's next read goes to a target that is not there and fails.
struct RegisterFixture {
  AppFixture f;
  CRegisterCommand registers;
  // These initialisers copy the globals before the constructor body overwrites them; the
  // destructor puts them back, so tests do not depend on their order.
  RegisterImage savedImage = g_RegisterImage;
  BOOL savedStale = g_bRegisterImageStale, savedPcStale = g_bPcStale;
  // Index 0 is the plain window's form state and index 1 the coprocessor window's; the destructor
  // relies on this order.
  RegisterFormState savedForms[2] = {g_RegDialogForm, g_RegDialog2Form};

  RegisterFixture() {
    f.app->m_pRegisterCmd = &registers;
    // The fixture owns the evaluator and deletes it in its destructor, then clears the global so
    // that nothing keeps the dead pointer.
    g_pAnlyExp = new CAnlyExpVexo(&f.app->m_DbgInfo);
    g_RegisterImage = RegisterImage{};
    // With both stale flags clear, reads are served from the zeroed image; a test that wants a
    // failing read sets the flag itself.
    g_bRegisterImageStale = FALSE;
    g_bPcStale = FALSE;
  }
  ~RegisterFixture() {
    delete g_pAnlyExp;
    g_pAnlyExp = nullptr;
    g_RegisterImage = savedImage;
    g_bRegisterImageStale = savedStale;
    g_bPcStale = savedPcStale;
    g_RegDialogForm = savedForms[0];
    g_RegDialog2Form = savedForms[1];
  }
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

// Counts the cells that hold a register. Rows may contain kEmptyRegisterCell as padding, so the
// row sizes alone would give too many.
int cellCount(BYTE mask) {
  int cells = 0;
  for (const auto& row : RegisterFormRows(mask))
    for (int id : row) cells += id != kEmptyRegisterCell;
  return cells;
}

}  // namespace

TEST(RegisterForms, EveryMaskHasItsFormAndItsCells) {
  struct Case {
    BYTE mask;
    int form;
    int cells;
    int rows;
  } cases[] = {
      {1, 293, 6, 2},   {5, 294, 22, 6},  {2, 295, 6, 2},   {4, 296, 16, 4},  {3, 297, 12, 4},
      {7, 298, 28, 7},  {6, 299, 22, 6},  {8, 300, 16, 4},  {9, 301, 22, 6},  {11, 302, 28, 7},
      {15, 303, 44, 11}, {13, 304, 38, 10}, {14, 305, 38, 10}, {10, 306, 22, 6}, {12, 307, 32, 8},
  };
  // Cell counts add up by mask bit: 1 and 2 bring 6 each, 4 and 8 bring 16 each, so 13 gives 6 +
  // 16 + 16 = 38. Row counts do not simply add: bits 1 and 2 share rows, so mask 3 needs 4 rows of
  // three, while mask 7 packs the same 12 cells into 3 rows of four above the 4 general ones.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mask));
    EXPECT_EQ(RegisterFormIdOfMask(c.mask), c.form);
    EXPECT_EQ(RegisterMaskOfFormId(c.form), c.mask);
    EXPECT_EQ(cellCount(c.mask), c.cells);
    EXPECT_EQ(RegisterFormRows(c.mask).size(), static_cast<std::size_t>(c.rows));
    const DialogDef* form = RegisterFormTemplate(c.form);
    ASSERT_NE(form, nullptr);
    int boxes = 0;
    // Each register cell needs its own list box in the dialog template, so the two counts must
    // agree; padding cells have none.
    for (int i = 0; i < form->count; ++i) boxes += form->controls[i].kind == ControlKind::ListBox;
    EXPECT_EQ(boxes, c.cells);
  }
  // 292 is one below the first form id, so the lookup must return null.
  EXPECT_EQ(RegisterFormTemplate(292), nullptr);
  // A mask of 0 takes all groups of the class.
  RegisterFormState plain{0, 0}, coprocessor{0, 0};
  // The chosen mask is written back into the state, so the caller sees 7 or 15 afterwards instead
  // of 0.
  EXPECT_EQ(ChooseRegisterForm(plain, false), 298);
  EXPECT_EQ(plain.groupMask, 7);
  EXPECT_EQ(ChooseRegisterForm(coprocessor, true), 303);
  EXPECT_EQ(coprocessor.groupMask, 15);
}

TEST(RegisterForms, RowsReadAsWideValuesAndTheControlIdsAreTheWindowsOwn) {
  const auto rows = RegisterFormRows(7);
  EXPECT_EQ(rows[0], (std::vector<int>{REGID_PSW, REGID_LR, REGID_LCSR, REGID_EA}));
  EXPECT_EQ(rows[2], (std::vector<int>{REGID_EPSW1 + 1, REGID_ELR1 + 1, REGID_ECSR1 + 1, REGID_DSR}));
  // R0 the rightmost cell of the first general row, R3 the leftmost.
  EXPECT_EQ(rows[3], (std::vector<int>{REGID_R0 + 3, REGID_R0 + 2, REGID_R0 + 1, REGID_R0}));
  // Without the exception group the fourth column stays as an empty cell, which keeps the row as
  // wide as the general rows of four below it.
  EXPECT_EQ(RegisterFormRows(5)[0], (std::vector<int>{REGID_PSW, REGID_LR, REGID_LCSR, kEmptyRegisterCell}));
  EXPECT_EQ(RegisterFormRows(3)[0].size(), 3u);
  // The control ids do not follow the register ids at a fixed step: R0 to R15 spans 54 ids and CR0
  // to CR15 only 39. Both directions are therefore checked, at the ends of the ranges.
  for (auto [id, control] : {std::pair<int, UINT>{REGID_PSW, 1244u}, {REGID_DSR, 1268u}, {REGID_ECSR1 + 1, 1265u},
                             {REGID_R0, 1276u}, {REGID_R0 + 15, 1330u}, {REGID_CR0, 1351u}, {REGID_CR0 + 15, 1390u}}) {
    EXPECT_EQ(RegisterValueControl(id), control);
    EXPECT_EQ(RegisterOfValueControl(control), id);
  }
  // CSR has no cell in the forms, and 0 is the answer for a register without a control.
  EXPECT_EQ(RegisterValueControl(REGID_CSR), 0u);
}

TEST(RegisterForms, CellTextsAndARefreshThatStopsAtTheFirstFailure) {
  struct Case {
    int id;
    ULONGLONG value;
    const char* text;
  } cases[] = {{REGID_DSR, 5, "5"},      {REGID_LCSR, 0, "0"}, {REGID_SP, 0x100, "0100"},
               {REGID_PSW, 0x4A, "4A"},  {REGID_R0, 0x0C, "0C"}, {REGID_ELR1, 0xAB, "00AB"}};
  // The number of digits depends on the register, not on the value: one for DSR and LCSR, two for
  // byte registers, four for 16-bit ones, filled with leading zeros.
  for (const Case& c : cases) EXPECT_EQ(RegisterCellText(c.id, c.value).str(), c.text) << c.id;
  std::vector<int> order;
  // The callback stands in for the register read and logs each request before answering, so the
  // failing one appears in the log too.
  auto cells = ReadRegisterCells(7, [&](int id, ULONGLONG* value) {
    order.push_back(id);
    *value = 1;
    return id != REGID_ELR1;  // fails in the exception group
  });
  EXPECT_EQ(order, (std::vector<int>{REGID_PSW, REGID_LR, REGID_LCSR, REGID_DSR, REGID_EA, REGID_SP, REGID_EPSW1,
                                     REGID_EPSW1 + 1, REGID_ELR1}));
  // Nine reads were tried and the ninth failed, so eight cells remain: values read before the
  // failure are kept, and the general group is never asked for.
  EXPECT_EQ(cells.size(), 8u);
  EXPECT_FALSE(cells.count(REGID_R0));
}

TEST(RegisterIdTable, NamesRangesMaximaAndCommands) {
  // REGID_COUNT is one past the last id, so it must find no row.
  EXPECT_EQ(FindRegisterIdRow(REGID_COUNT), nullptr);
  struct Case {
    int id;
    const char* name;
    const char* range;
    ULONGLONG maximum;
    UINT command;
    const char* menu;
  } cases[] = {
      {0, "PSW", "(0H-0FFH)", 0xFF, 32879, "Change &PSW..."},
      {4, "CSR", "(0H-0FH)", 0xF, 32953, "Change &CSR..."},
      {9, "DSR", " ", 0xFF, 32958, "Change &DSR..."},
      {15, "SP", "(0H-0FFFFH)", 0xFFFF, 32998, "&SP"},
      {26, "R10", "(0H-0FFH)", 0xFF, 32897, "Change R10(&A)..."},
      {37, "ER10", "(0H-0FFFFH)", 0xFFFF, 32908, "Change ER10(&A)..."},
      {44, "QR0", "(0H-0FFFFFFFFFFFFFFFFH)", ~0ull, 32951, "Change QR&0..."},
      {55, "CR9", "(0H-0FFH)", 0xFF, 32971, "Change CR&9..."},
      {75, "CQR8", "(0H-0FFFFFFFFFFFFFFFFH)", ~0ull, 33004, "Change CQR&8..."},
  };
  // Besides the row's fields, the reverse lookups by command and by name must lead back to the
  // same id. Menu texts carry one access key after the ampersand, which is why register 10 uses
  // the hex digit A.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegisterIdRow* row = FindRegisterIdRow(c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, c.name);
    EXPECT_STREQ(row->rangeText, c.range);
    EXPECT_EQ(row->maximum, c.maximum);
    EXPECT_EQ(row->command, c.command);
    EXPECT_STREQ(row->menuText, c.menu);
    EXPECT_EQ(RegisterIdOfCommand(c.command), c.id);
    EXPECT_EQ(RegisterIdOfName(c.name), c.id);
  }
}

TEST(RegisterChangeDialog, PresentTextsChecksAndHistory) {
  RegisterFixture fx;
  struct Text {
    int id;
    ULONGLONG present;
    const char* text;
  } texts[] = {{REGID_R0, 0xAB, "0ABH"}, {REGID_R0, 0x12, "12H"}, {REGID_R0, 0, "0H"},
               {REGID_QR0, 0xFF, "0FFH"}, {REGID_QR0, 0x123456789ull, "0000000123456789H"},
               {REGID_QR0, 0xA000000000000000ull, "0A000000000000000H"}};
  for (const Text& t : texts) {
    // The dialog takes the value as low half, then high half: 0x123456789 is passed as 0x23456789
    // and 1. A nonzero high half gives all 16 digits; otherwise leading zeros are dropped. A 0
    // goes in front when the first digit is a letter, as in 0ABH.
    CRegisterChangeDialog dialog(t.id, &fx.registers, static_cast<DWORD>(t.present), static_cast<DWORD>(t.present >> 32));
    EXPECT_EQ(dialog.PresentText().str(), t.text);
  }
  CRegisterChangeDialog unread(REGID_R0, &fx.registers, 0, 0);
  // An unread value must differ from a read zero, which would show as 0H.
  unread.SetPresentUnknown();
  EXPECT_EQ(unread.PresentText().str(), "");
  CRegisterChangeDialog dsr(REGID_DSR, &fx.registers, 0, 0);
  EXPECT_EQ(dsr.m_strRange.str(), " ");

  struct Check {
    int id;
    const char* text;
    bool accepted;
    ULONGLONG value;
    const char* message;
  } checks[] = {
      {REGID_CSR, "10H", false, 0, "Specified value out of valid range"},
      {REGID_CSR, "0FH", true, 0xF, nullptr},
      {REGID_R0, "", false, 0, "This item not optional"},
      {REGID_R0, "12", true, 12, nullptr},
      {REGID_QR0, "0FFFFFFFFFFFFFFFFH", true, ~0ull, nullptr},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.text);
    // The fixture's boxes pile up over the loop, so each check compares with the count taken just
    // before it.
    const std::size_t shown = fx.f.ui.Boxes().size();
    CRegisterChangeDialog dialog(c.id, &fx.registers, 0, 0);
    // The H suffix marks hexadecimal: 10H is 16 and exceeds CSR's maximum of 15, while 12 without
    // a suffix is taken as decimal twelve.
    EXPECT_EQ(dialog.Accept(c.text), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      EXPECT_EQ(dialog.m_NewValue, c.value);
      // The history keeps the text as typed, not the value, with the newest entry at the head.
      EXPECT_EQ(fx.f.app->m_History[1].GetHead().str(), c.text);
      EXPECT_EQ(fx.f.ui.Boxes().size(), shown);
    } else {
      ASSERT_EQ(fx.f.ui.Boxes().size(), shown + 1);
      EXPECT_EQ(fx.f.ui.Boxes().back().text, c.message);
    }
  }
  // An equal older entry moves to the head.
  CRegisterChangeDialog again(REGID_CSR, &fx.registers, 0, 0);
  EXPECT_TRUE(again.Accept("0FH"));
  EXPECT_EQ(fx.f.app->m_History[1].GetHead().str(), "0FH");
  // The three entries are the three accepted texts. The count shows that the repeated 0FH was
  // moved rather than added, and that the refused texts were not stored.
  EXPECT_EQ(fx.f.app->m_History[1].GetCount(), 3);
}

TEST(RegisterWindow, CellsFromTheImageAndEmptyAfterAFailedRead) {
  RegisterFixture fx;
  g_RegisterImage.PSW = 0x4A;
  g_RegisterImage.SP = 0x100;
  g_RegisterImage.DSR = 5;
  g_RegisterImage.R[0] = 0x0C;
  // Mask and form id must belong together; 298 is the form of mask 7.
  g_RegDialogForm = {7, 298};
  CRegDialogView view;
  view.OnInitialUpdate();
  EXPECT_EQ(view.FormId(), 298);
  // Cell returns null for a register the form does not show, so the loop tests the pointer before
  // the count. Each of mask 7's 28 cells must hold exactly one line.
  int filled = 0;
  for (int id = 0; id < REGID_COUNT; ++id)
    if (CListBoxReg* cell = view.Cell(id); cell && cell->GetCount() == 1) ++filled;
  EXPECT_EQ(filled, 28);
  CString text;
  view.Cell(REGID_PSW)->GetText(0, text);
  EXPECT_EQ(text.str(), "4A");
  view.Cell(REGID_SP)->GetText(0, text);
  EXPECT_EQ(text.str(), "0100");
  view.Cell(REGID_R0)->GetText(0, text);
  EXPECT_EQ(text.str(), "0C");
  EXPECT_EQ(view.Cell(REGID_CR0), nullptr);

  // A break makes the image stale; its re-read fails (no target): every cell is empty.
  g_bRegisterImageStale = TRUE;
  view.OnUpdate(nullptr, 0, nullptr);
  for (int id = 0; id < REGID_COUNT; ++id)
    if (CListBoxReg* cell = view.Cell(id)) {
      EXPECT_EQ(cell->GetCount(), 0) << id;
    }
}

TEST(RegisterWindow, TheCoprocessorWindowShowsFortyFourCellsAndOffersEveryId) {
  RegisterFixture fx;
  g_RegDialog2Form = {15, 303};
  CRegDialogView2 view;
  view.OnInitialUpdate();
  int cells = 0;
  for (int id = 0; id < REGID_COUNT; ++id) cells += view.Cell(id) != nullptr;
  EXPECT_EQ(cells, 44);
  // This view never gets its initial update, so the offer of registers does not depend on a window
  // with cells.
  CRegDialogView plain;
  for (int id : {3, 8, 13, 46, 75}) {
    EXPECT_TRUE(view.OffersRegister(id)) << id;
    EXPECT_FALSE(plain.OffersRegister(id)) << id;
  }
  // The 16 byte registers make two eight-byte ones, so QR1 is the last the plain window offers;
  // the next id, 46, is CR0 and is refused above.
  EXPECT_TRUE(plain.OffersRegister(REGID_QR0 + 1));
}

TEST(RegisterWindow, PopupMenusTogglesAndTheLastGroup) {
  RegisterFixture fx;
  g_RegDialogForm = {4, 296};
  CRegDialogView view;
  CMenu menu;
  view.BuildContextMenu(menu);
  EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION).str(), "Display Control-registers");
  // The check marks follow the group mask: with mask 4 only the general group is shown, so 33080
  // is checked and 33078 is not.
  EXPECT_EQ(menu.GetMenuState(33080, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(menu.GetMenuState(33078, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(menu.GetMenuString(32891, MF_BYCOMMAND).str(), "Change R&4...");
  // GetMenuState answers -1 for an item the menu does not contain, so this tests absence rather
  // than a disabled state.
  EXPECT_EQ(menu.GetMenuState(32882, MF_BYCOMMAND), static_cast<UINT>(-1)) << "EPSW3 only with the coprocessor";
  EXPECT_EQ(menu.GetMenuString(menu.GetMenuItemCount() - 1, MF_BYPOSITION).str(), "&Watch...");
  CRegDialogView2 second;
  CMenu copro;
  second.BuildContextMenu(copro);
  EXPECT_EQ(copro.GetMenuString(33081, MF_BYCOMMAND).str(), "Display Co-processor Registers");
  EXPECT_EQ(copro.GetMenuString(32882, MF_BYCOMMAND).str(), "Change EPSW&3...");
  EXPECT_EQ(copro.GetMenuString(33004, MF_BYCOMMAND).str(), "Change CQR&8...");

  // The only group shown cannot go.
  view.OnDisplayToggle(REGGROUP_GENERAL);
  EXPECT_EQ(fx.boxes(), std::vector<std::string>{"Cannot specify \"display nothing\""});
  EXPECT_EQ(g_RegDialogForm.groupMask, 4);
  // Another one is added (no register template here: nothing opens).
  view.OnDisplayToggle(REGGROUP_CONTROL);
  // The control group is bit 1, so 4 becomes 5.
  EXPECT_EQ(g_RegDialogForm.groupMask, 5);
}

TEST(RegisterWindow, TheProjectRecordHoldsThePlacementAndTheMask) {
  RegisterFixture fx;
  g_RegDialogForm = {7, 298};
  WINDOWPLACEMENT placement{};
  placement.length = 44;
  placement.showCmd = 1;
  placement.rcNormalPosition = {10, 20, 406, 205};
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement);
  payload.push_back(g_RegDialogForm.groupMask);
  std::ostringstream out;
  ASSERT_TRUE(WriteProjectRecord(out, 0x11, payload));
  const std::string record = out.str();
  // The payload is 44 placement bytes, the mask and the check byte that WriteProjectRecord adds:
  // 46, or 0x2E in the header.
  ASSERT_EQ(record.size(), 3u + 46u);
  // The explicit length 3 is needed because the header ends in a zero byte, where a plain C string
  // would stop.
  EXPECT_EQ(record.substr(0, 3), std::string("\x11\x2E\x00", 3));
  std::vector<BYTE> body(record.begin() + 3, record.end());
  BYTE sum = 0;
  for (BYTE b : body) sum = static_cast<BYTE>(sum + b);
  EXPECT_EQ(sum, 0);
  // Read back: mask 0 in the record gives all groups when the window is made.
  body[44] = 0;
  // Changing the mask from 7 to 0 lowers the sum by 7, so the check byte rises by 7 to keep the
  // total at 0.
  body[45] = static_cast<BYTE>(body[45] + 7);
  EXPECT_TRUE(OpenRegisterWindowFromRecord(*fx.f.app, body));
  EXPECT_EQ(ChooseRegisterForm(g_RegDialogForm, false), 298);
  EXPECT_EQ(g_RegDialogForm.groupMask, 7);
  // One more makes the sum 1, so the record is refused.
  body[45] = static_cast<BYTE>(body[45] + 1);
  EXPECT_FALSE(OpenRegisterWindowFromRecord(*fx.f.app, body)) << "a wrong check byte";
}
