// What the program file savers and the data image savers share: the target's name from
// the user's, the output files (each written into a temporary file beside its target that
// replaces the target only when it is complete), the "Saving" box with its Stop button and
// percentage, and the messages of a save.
//
// A caller makes one saver, calls Save once when IsReady, and deletes it. Save returns 1
// when the targets hold the new files, 0 after a cancel, -1 after any other failure; the
// old targets stay as they were unless the result is 1, and no temporary file is left.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/afx/CString.h"
#include "shell/ProgressBoxes.h"

class CSavingFile;

// The "Saving" box of a save: while a macro runs, Stop ends the save at once, unasked.
class CSaverBox : public CSavingDialog {
 public:
  explicit CSaverBox(const CString& text) : CSavingDialog(text) {}

 protected:
  BOOL ConfirmCancel() override;
};

class CFileSaver {
 public:
  virtual ~CFileSaver();
  CFileSaver(const CFileSaver&) = delete;
  CFileSaver& operator=(const CFileSaver&) = delete;

  BOOL IsReady() const { return m_bReady; }
  virtual int Save() = 0;

  CString m_strFileName;  // the target file
  DWORD m_nDone = 0;      // progress: what was written or left out
  DWORD m_nTotal = 0;     // progress: all there is to write

 protected:
  CFileSaver();

  // The target name: the user's name with `extension` (".hex") when its own extension is
  // empty, "." or `extension` in any letters. Another extension is kept when `keepOther`,
  // else refused with message 7016 (false).
  static bool TargetName(const CString& fileName, std::string_view extension, bool keepOther, std::string* target);
  // Opens the file for the target; message 7045 when it cannot be written.
  static bool OpenFile(CSavingFile& file, const std::string& target);

  void OpenBox(const char* text);
  void CloseBox();
  // Pumps the windows, handles Stop and shows the progress when its whole number grew;
  // FALSE when the user cancelled.
  BOOL ContinueSave();
  void ShowFullProgress();
  // Message 7046 for a full disk, else 7042; the box closed; -1.
  int FailWrite(int error);
  // Renames the complete file over its target: 1, or -1 after its message.
  static int Replace(CSavingFile& file);
  // Message 7135, that records were left out for their areas.
  static void WarnSkipped();
  // Status 0 is a good read of target memory, and so is one with bit 0 set (1 and 21).
  static bool IsGoodRead(WORD status) { return status == 0 || (status & 1) != 0; }

  BOOL m_bReady = 0;
  std::unique_ptr<CSaverBox> m_pDialog;
};
