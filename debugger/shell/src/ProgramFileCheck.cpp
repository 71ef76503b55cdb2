// The check of a resumed session's program against the one the emulation started with:
// the path and the low 32 bits of the file time that the last recording load kept in the
// profile. It only informs; the caller goes on either way.
#include "platform/Path.h"
#include "platform/afx/CFile.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

void CNqBaseApp::CheckProgramFileUnchanged(CString path) {
  constexpr UINT kWarning = MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
  if (!platform::equalsNoCase(ReadSetting(*this, TextSetting::AbsFileName).str(), path.str())) {
    ShowMessageId(IDS_PROGRAM_FILE_DIFFERENT, kWarning, static_cast<UINT>(-1));
    return;
  }
  CFileStatus status;
  if (!CFile::GetStatus(path, status)) return;
  const auto seconds = static_cast<uint32_t>(status.m_mtime / 1000000000LL);
  // A time that went back (an older build copied over the program) does not match either.
  if (seconds != static_cast<uint32_t>(ReadSetting(*this, IntSetting::AbsTimeStump)))
    ShowMessageId(IDS_PROGRAM_FILE_CHANGED, kWarning, static_cast<UINT>(-1));
}
