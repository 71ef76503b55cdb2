// The system information dialogs of each target family without a window, and the
// version marks that the About box reads.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "StatusFixture.h"
#include "frame/AboutDialog.h"
#include "status/FileVersionInfo.h"
#include "status/SystemInfoDialogs.h"

namespace {

using Ids = std::vector<int>;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Ids the dialog has no control for are skipped, so a missing row counts as not disabled. The
// result keeps the order of ids, and the vector comparisons with the expected lists depend on
// that.
Ids disabledOf(CDialog& d, const Ids& ids) {
  Ids off;
  for (int id : ids)
    if (d.GetDlgItem(id) && !d.GetDlgItem(id)->IsWindowEnabled()) off.push_back(id);
  return off;
}

const Ids kRows = {1134, 1139, 1144, 1148, 1153, 1158, 1162};

// Call this before Create: the tests compare the dialog texts right after it. The version word
// holds the major number in its high byte and two minor digits in its low byte, so 0x0105 is
// expected as "1.05".
void emulatorFacts(CNqBaseApp& a) {
  a.m_strTargetMcuName = "m610";
  a.m_strIceName = "Type-2";
  a.m_strHardwareVersion = "1.10";
  a.m_strFirmwareVersion = "2.00";
  a.m_strTcdFile = "m610.tcd";
  a.m_wTcdVersion = 0x0105;
  a.m_strCurrentProjectFile = "projects/p.pnq";
}

}  // namespace

TEST(SystemInfo, EachKindShowsItsRowsAndGreysTheOthers) {
  struct Case {
    int kind;
    int comMode;
    Ids disabled;
    const char* iceType;
    const char* tcd;
    const char* commMode;
  } cases[] = {
      {4, 2, {1134, 1139, 1144, 1148, 1153, 1158, 1162}, "Type-2", "", ""},
      {7, 2, {1144, 1148, 1158, 1162}, "Pv. ICE (Type-2)", "", "USB"},
      {8, 2, {1144, 1148, 1158, 1162}, "Pv. ICE (Type-2)", "", "USB"},
      {2, 1, {}, "Pv. ICE (Type-2)", "M610.TCD", "COM Port"},
  };
  // Kind 4 greys all seven rows and shows no connection even though its mode is 2; kinds 7 and 8
  // keep three rows live, and kind 2 keeps every row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case gets its own fixture, so no field carries over from the previous kind. The dialog
    // is declared after it and is therefore destroyed first.
    StatusFixture s;
    emulatorFacts(s.app());
    s.app().m_nIceType = c.kind;
    s.app().m_nComMode = c.comMode;
    s.app().m_nPort = 3;
    CSystemInfoDialog d;
    ASSERT_TRUE(d.Create(CSystemInfoDialog::IDD));
    EXPECT_EQ(disabledOf(d, kRows), c.disabled);
    EXPECT_EQ(d.m_strIceType.str(), c.iceType);
    EXPECT_EQ(d.m_strTcdFile.str(), c.tcd);
    EXPECT_EQ(d.m_strCommMode.str(), c.commMode);
    EXPECT_EQ(d.m_strChip.str(), "m610");
    // The expected name is the target name in upper case with .DCL added; emulatorFacts sets no
    // such file itself.
    EXPECT_EQ(d.m_strDclFile.str(), "M610.DCL");
    EXPECT_EQ(d.GetDlgItemText(CSystemInfoBase::IDC_PROJECT).str(), "projects/p.pnq");
    if (c.kind == 2) {
      EXPECT_EQ(d.m_strTcdVersion.str(), "1.05");
      EXPECT_EQ(d.m_strSerialPort.str(), "COM3");
    }
  }
}

TEST(SystemInfo, UpdateModeLeavesTheFilesEmptyButTheBoardsDialogShowsThem) {
  StatusFixture s;
  emulatorFacts(s.app());
  s.app().m_bUpdateMode = 1;
  s.app().m_nIceType = 5;
  CSystemInfoDialog plain;
  ASSERT_TRUE(plain.Create(CSystemInfoDialog::IDD));
  CSystemInfoVamroDialog onChip;
  ASSERT_TRUE(onChip.Create(CSystemInfoVamroDialog::IDD));
  CSystemInfoQovDialog board;
  ASSERT_TRUE(board.Create(CSystemInfoQovDialog::IDD));
  // The casts give both pointers one type, without which the braced list could not be looped over.
  for (CSystemInfoBase* d : {static_cast<CSystemInfoBase*>(&plain), static_cast<CSystemInfoBase*>(&onChip)}) {
    EXPECT_EQ(d->m_strDclFile.str(), "");
    EXPECT_EQ(d->m_strProject.str(), "");
  }
  EXPECT_EQ(board.m_strDclFile.str(), "M610.DCL");
  EXPECT_EQ(board.m_strProject.str(), "projects/p.pnq");
  EXPECT_EQ(onChip.m_strCommMode.str(), "USB");
  EXPECT_EQ(onChip.m_strIceType.str(), "Type-2") << "the on-chip dialog names the emulator as it is";
}

TEST(FileVersionInfo, TheLibrariesVersionsAreTheAboutBoxs) {
  const std::string folder = J5_BIN_DIR;
  const auto rows = AboutLibraryRows(4, folder + "/");
  // Without this check an empty list would let the loop pass with nothing compared.
  ASSERT_FALSE(rows.empty());
  for (const auto& [name, version] : rows) {
    SCOPED_TRACE(name);
    CFileVersionInfo info;
    // The file is looked up under the lower-case form of the row's name, which matters where file
    // names are case-sensitive.
    ASSERT_TRUE(info.Create(CString(folder + "/" + lower(name))));
    EXPECT_EQ(info.GetFileVersion().str(), version);
    EXPECT_EQ(info.GetProductVersion().str(), version);
    EXPECT_EQ(info.GetStringValue("Comments").str(), "");
    // After Free the same object must answer with empty text, not the version read before.
    info.Free();
    EXPECT_EQ(info.GetFileVersion().str(), "");
  }
  CFileVersionInfo none;
  EXPECT_FALSE(none.Create(CString(folder + "/nothing.dll")));
  EXPECT_EQ(none.GetFileVersion().str(), "");
  // The number becomes eight lower-case hexadecimal digits with its leading zero kept: 0x041104B0
  // gives 041104b0.
  EXPECT_EQ(CFileVersionInfo::ValuePath("FileVersion", 0x041104B0).str(), "\\StringFileInfo\\041104b0\\FileVersion");
}
