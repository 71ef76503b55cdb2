#include "files/FileSaver.h"

#include <cerrno>

#include "ProgramFileNames.h"
#include "ProgramMessages.h"
#include "files/SavingFile.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"

BOOL CSaverBox::ConfirmCancel() {
  if (!GetNqBaseApp()->m_bMacroRunning) return CSavingDialog::ConfirmCancel();
  m_bStop = 0;
  return TRUE;
}

CFileSaver::CFileSaver() = default;

CFileSaver::~CFileSaver() { CloseBox(); }

bool CFileSaver::TargetName(const CString& fileName, std::string_view extension, bool keepOther, std::string* target) {
  std::string_view name = fileName.str();
  if (HasProgramFileExtension(name, extension)) {
    *target = ReplaceExtension(name, extension);
    return true;
  }
  if (keepOther) {
    *target = std::string(name);
    return true;
  }
  ShowProgramFileError(IDS_INVALID_EXTENSION);
  return false;
}

bool CFileSaver::OpenFile(CSavingFile& file, const std::string& target) {
  if (file.Open(target)) return true;
  ShowProgramFileError(IDS_CANNOT_WRITE_FILE);
  return false;
}

void CFileSaver::OpenBox(const char* text) {
  m_pDialog = std::make_unique<CSaverBox>(text);
  m_pDialog->Create();
  m_pDialog->SetPercentText("0%");
}

void CFileSaver::CloseBox() {
  if (!m_pDialog) return;
  m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

BOOL CFileSaver::ContinueSave() {
  int percent = m_nTotal == 0 ? 0 : static_cast<int>(static_cast<double>(m_nDone) / m_nTotal * 100.0);
  return m_pDialog->ContinueWork(percent);
}

void CFileSaver::ShowFullProgress() {
  m_pDialog->SetPercentText("100%");
  m_pDialog->SetBarPos(100);
}

int CFileSaver::FailWrite(int error) {
  ShowProgramFileError(error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR);
  CloseBox();
  return -1;
}

int CFileSaver::Replace(CSavingFile& file) {
  int error = 0;
  switch (file.Commit(&error)) {
    case CSavingFile::Outcome::Replaced:
      return 1;
    case CSavingFile::Outcome::WriteFailed:
      // The last buffered lines reached the disk only now.
      ShowProgramFileError(error == ENOSPC ? IDS_DISK_FULL : IDS_FILE_WRITE_ERROR);
      return -1;
    case CSavingFile::Outcome::RenameFailed:
      ShowProgramFileError(IDS_FILE_RENAME_ERROR);
      return -1;
  }
  return -1;
}

void CFileSaver::WarnSkipped() { ShowProgramFileWarning(IDS_SAVE_AREAS_SKIPPED); }
