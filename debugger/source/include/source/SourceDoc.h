// The source document: one source file of the loaded program, taken whole once (a large
// file mapped, not copied) and handed out line by line. Line starts are found lazily: an
// entry of the line table is filled the first time its line (or a later one) is asked
// for and never changes while the file stays loaded, so a large file opens at once and a
// line next to a known one costs one scan of its own characters. Line ends are LF, CR LF and a lone CR; a Ctrl-Z ends the
// text. The file on disk is never written.
//
// The number of lines is the count the debug information records for the file; where it
// records none, the file's own lines are counted. Lines beyond the file come back empty.
#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/PrivateFileBytes.h"
#include "platform/afx/CString.h"
#include "platform/ui/DocView.h"

class QuarnJ5;
class CRegisterCommand;

struct SourceLineEntry {
  int32_t offset = 0;
  int32_t length = 0;  // characters before the line end + 1; 0 while not located
};

// A place in the text where the count of LFs before it is known: the open's walk leaves
// one every 64 KB, so that a line far from every located one is found within a piece.
struct SourceCheckpoint {
  int32_t offset;
  int32_t lineEnds;
};

class CSourceDoc : public CDocument {
  DECLARE_DYNCREATE(CSourceDoc)
 public:
  // Picks the file itself: the program counter's, else that of "_main", else the first
  // file of the first unit.
  CSourceDoc();
  // For code without a window (the trace listing, the macro commands).
  CSourceDoc(const CString& unitName, const CString& filePath);
  ~CSourceDoc() override;

  // Replaces the file; FALSE (with "Source code file not found" and the name when asked)
  // when it is found nowhere.
  BOOL LoadSourceFile(const CString& unit, const CString& file, BOOL bShowMessage);
  // Line n (0-based) with tabs expanded; TRUE with an empty text outside the file.
  virtual BOOL GetLine(int n, int tabWidth, CString& text);

  BOOL CanCloseFrame(CFrameWnd* frame) override;
  void SetCanClose(BOOL canClose) { m_bCanClose = canClose; }
  int GetTotalLines() const { return m_nTotalLines; }
  CString GetUnitName() const { return m_strUnitName; }
  CString GetFileName() const { return m_strFileName; }
  CString GetFilePath() const { return m_strFilePath; }
  CString GetTitle() const { return m_strTitle; }
  // The entry of line n as located so far (for the tests of the lazy table).
  SourceLineEntry LineEntry(int n) const;

 private:
  void ChooseFile();
  void ReadFile(const CString& name, const CString& totalLineFile);
  void FreeText();
  // The start of line n, locating it (and the lines a scan passes) first.
  int32_t LocateLine(int n);
  void FillEntry(int n, int32_t start);

  QuarnJ5* m_pDbgInfo = nullptr;
  CRegisterCommand* m_pRegisterCmd = nullptr;
  CString m_strUnitName;
  CString m_strFileName;
  CString m_strFilePath;
  CString m_strTitle;
  int32_t m_nTotalLines = 0;
  // The file's bytes, rewritten in place to the text: LF line ends only, ended by the
  // Ctrl-Z, and an LF after the last line so that every line has its end.
  platform::PrivateFileBytes m_text;
  int32_t m_nBufferSize = 0;  // the text with that last LF
  std::unique_ptr<SourceLineEntry[], void (*)(void*)> m_pLineTable{nullptr, std::free};
  std::vector<SourceCheckpoint> m_checkpoints;  // by offset, the first at 0
  BOOL m_bCanClose = TRUE;
};

// The base name and extension of a path whose separators are "/" or "\".
CString SourceBaseName(const CString& path);
