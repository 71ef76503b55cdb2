// The trace window's document. It holds no trace data: every record is read on demand
// from the trace source (the application's trace-memory object, which caches windows of
// records). It counts the records, gives each record's program counter, the texts of a
// row and of its source or disassembly column, keeps one source file open for those
// texts, sets the window title and writes the trace text file.
#pragma once

#include <memory>

#include "platform/afx/CString.h"
#include "platform/ui/DocView.h"
#include "target/TargetAddress.h"

class CSourceDoc;
class CTavika;
class CTraceSource;
class QuarnJ5;

// The name of the trace text file last saved; empty until a save.
extern CString g_strTraceFileName;

class CTraceDoc : public CDocument {
  DECLARE_DYNCREATE(CTraceDoc)
 public:
  // What a code address has in the source.
  enum class LineText { NoLine, NotLineStart, Text };

  CTraceDoc();
  ~CTraceDoc() override;

  // 0 while the target runs or steps; 0x40000 after the memory has filled and wrapped.
  DWORD GetRecordCount();
  DWORD LineToRecord(DWORD line) const { return line; }
  CCodeAddress GetRecordAddress(DWORD index);
  // The trimmed text of the line that starts at the address; with anyAddress, of the line
  // the address lies in.
  LineText GetSourceLineText(DWORD address, int tabWidth, CString& text, bool anyAddress = false);
  void ReopenSourceFile();
  void UpdateTitle(const char* fileName);
  const CString& GetTitle() const { return m_strTitle; }
  const CString& GetBaseTitle() const { return m_strBaseTitle; }

  // A row of the window: the location " %06d" and the fixed columns, with the interrupt
  // flag; 0 with empty texts while the target runs or steps or when suppressed, 0 with the
  // placeholder row when the record cannot be read.
  int FormatRecordRow(DWORD index, CString& location, CString& row, DWORD& interrupt, BOOL suppress);
  // The last column: the record's source line (tab width 4) or disassembly.
  CString GetRecordSourceText(DWORD index, BOOL disassembly);
  // The instruction at the code address through the document's disassembler, or
  // "????????" when it cannot be disassembled.
  CString GetDisassemblyText(DWORD pc);

  // Writes records first to last (count = last - first + 1, for the percentage) as a
  // trace text file at path, the last column the source line (disassembly FALSE) or the
  // disassembly (TRUE), through a temporary file beside it that replaces the file only
  // when complete. The caller checks the range (first <= last < GetRecordCount()). Shows
  // the "Saving" box with Stop and keeps the application busy meanwhile. 1 when the file
  // was written, 0 after a confirmed Stop ("Processing canceled" logged while a macro
  // runs), -1 after a failure (its message shown); the old file stays as it was unless 1.
  // A record that cannot be read ends the file early without a message. A document made
  // for this call alone (the macro command's) works as a window's does.
  int SaveTraceFile(CString path, DWORD first, DWORD last, DWORD count, BOOL disassembly);

  // The trace memory and disassembler the document reads (the tests give their own).
  CTraceSource& Source() const { return *m_pTraceMem; }
  // The source takes the cache window mode of a document: the current record centred.
  void SetSource(CTraceSource* source);
  void SetDisassembler(std::unique_ptr<CTavika> dasm);

 private:
  void SetTitle(const CString& title);
  bool TargetMoves() const;
  bool IsW27() const;
  // The file's text column of a first-cycle record, blanks included; empty for a record
  // inside a line.
  std::string FileTextColumn(DWORD pc, BOOL disassembly);
  // The writing loop of SaveTraceFile; 1 written (or the memory ended), 0 Stop confirmed.
  int WriteRecords(class CSavingFile& file, class CSavingDialog& box, DWORD first, DWORD last, DWORD count,
                   BOOL disassembly);

  QuarnJ5* m_pDbgInfo = nullptr;
  std::unique_ptr<CTavika> m_pDasm;
  CString m_strBaseTitle;
  std::unique_ptr<CSourceDoc> m_pSourceDoc;
  CString m_strSourceFile;
  CString m_strSourceUnit;
  BOOL m_bSourceDocOpen = FALSE;
  CTraceSource* m_pTraceMem = nullptr;
  CString m_strTitle;
};
