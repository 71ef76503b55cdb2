// The disassembly document: turns code memory into the text lines of the disassembly
// window and steps through it instruction by instruction. A line is an instruction line
// (the disassembler's text) for an address whose word decodes and lies in an executable
// area, else a data-word line ("DW" and the word, always 2 bytes); each line carries the
// label of a code symbol at its address. The document keeps no lines: every drawing
// asks again, so a change of code memory shows at the next one.
#pragma once

#include <memory>

#include "platform/ui/DocView.h"
#include "target/DasmVexo.h"
#include "target/TargetAddress.h"

// The last code address the disassembly windows show: the code-memory end of the maps,
// or the device definition's code end while no map is known.
DWORD DasmCodeEnd();

class CDasmDoc : public CDocument {
  DECLARE_DYNCREATE(CDasmDoc)
 public:
  CDasmDoc();
  ~CDasmDoc() override;

  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }

  // One line at the address. The read-failed flag (set by the window after a failed
  // line) gives "????" without reading. A position outside the memory map gives "????"
  // with TRUE, so that the window goes on with the next word; any other failed read
  // gives FALSE. A "????" line is 2 bytes long; the object code is then "N/A".
  virtual BOOL BuildLine(CCodeAddress address, CString& text, CString& label, int& length, int pad,
                         BOOL vectorAsData, BOOL readFailed);
  virtual BOOL BuildLineWithCode(CCodeAddress address, CString& text, CString& label, CString& code, int& length,
                                 int pad, BOOL vectorAsData, BOOL readFailed);
  // The line's words as "XXXXH" texts for the code change dialog; "N/A" and FALSE on a
  // failed read.
  BOOL GetObjectCodeText(CCodeAddress address, CString& text, BOOL vectorAsData);

  // The start of the line that shows word w: the two-word instruction that begins one word
  // before it, else the word itself. The result is the disassembler's for that address.
  BOOL AlignToInstruction(DWORD word, CCodeAddress& out, BOOL vectorAsData);
  int BytesBackward(int count, CCodeAddress address);
  int BytesForward(int count, CCodeAddress address);
  // Lines, at most count, that can be stepped forward before the code end.
  int LinesForward(int count, CCodeAddress address);
  int PrevInstructionBytes(CCodeAddress address);
  int InstructionBytes(CCodeAddress address);
  CCodeAddress StepBackward(CCodeAddress& out, CCodeAddress address, int count);
  // Lines from the first address up to (not including) the second.
  int CountLines(CCodeAddress from, CCodeAddress to, BOOL vectorAsData);

  void SetTitleWithProgram(const CString& programName);
  const CString& GetTitle() const { return m_strTitle; }
  const CString& GetTitleBase() const { return m_strTitleBase; }

  CDasmVexo* GetDisassembler() const { return m_pDasm.get(); }

 private:
  BOOL buildLine(CCodeAddress address, CString& text, CString& label, CString* code, int& length, int pad,
                 BOOL vectorAsData, BOOL readFailed);
  // An instruction line, or a data word.
  bool isInstructionLine(DWORD linear, BOOL vectorAsData);
  // Positions the memory of the address; the map's refusals (status bit 4) fail too.
  bool positionCheck(DWORD linear);
  bool seekReadable(DWORD linear);
  bool readWord(WORD& word, WORD& failedStatus);
  void buildLabel(DWORD linear, CString& label);
  void applyTitle();

  CString m_strTitleBase;
  CString m_strTitle;
  class CCodeMemoryAccess* m_pCodeMem = nullptr;
  class CGeneralMemoryAccess* m_pGeneralMem = nullptr;
  std::unique_ptr<CDasmVexo> m_pDasm;
  bool m_bGeneral = false;  // the last seek went to the physical-segment memory
};
