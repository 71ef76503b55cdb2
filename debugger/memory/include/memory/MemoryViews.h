// The memory windows: code memory (CCodeDoc, CCodeView), data memory (CDataDoc,
// CDataView) and memory in physical segments 1 and higher (CGeneralDoc, CGeneralView in
// the frame CChildFrmGeneral with its segment). One design built three times: a document
// per window holds the application's memory object of its kind, the view its layout and
// scroll state over the row model and draws what the model gives; the three classes only
// say which kind they are. Nothing of memory is kept between paints.
//
// While the target runs or steps, or the application is busy, the views only paint.
// The caret highlight shows the cell of the last Jump until any scroll, resize, key,
// wheel, context menu or double click removes it. A closed window's state is kept in the
// application's list of its kind (the last one closed) and written into the project
// file as records 0x0E, 0x0F and 0x10.
#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "memory/MemoryRows.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/DocView.h"
#include "shell/HeadingBars.h"
#include "shell/ManagedView.h"

class CMemoryDoc : public CDocument {
  DECLARE_DYNAMIC(CMemoryDoc)
 public:
  CString m_strBaseTitle;  // the title without suffix, fixed at construction
  CString m_strTitle;
  virtual MemoryKind Kind() const = 0;
  // The reader of the document's memory; it stays the same object for the document's
  // life, whatever memory it reads.
  CMemoryCellReader& Reader() { return m_reader; }
  // Reads another memory from now on (tests read a memory of their own).
  void SetReader(std::unique_ptr<CMemoryCellReader> reader) { m_reader.target = std::move(reader); }
  // The title of every frame of the document's views.
  void SetTitle(const CString& title);
  // One row's texts as the windows show it (the layout word's bytes per row).
  int GetLine(DWORD first, DWORD layoutWord, CString& hex, CString& ascii, BOOL reverse, BOOL failedBefore);

 protected:
  // The base title: the string, numbered by the serial when windows of the kind are open.
  void makeBaseTitle(UINT stringId, const int32_t* serial);
  struct CForwardingReader : CMemoryCellReader {
    std::unique_ptr<CMemoryCellReader> target;
    WORD Seek(DWORD linear) override { return target->Seek(linear); }
    WORD Read(CCodeByteCell& cell) override { return target->Read(cell); }
  } m_reader;
};

class CCodeDoc : public CMemoryDoc {
  DECLARE_DYNCREATE(CCodeDoc)
 public:
  CCodeDoc();
  MemoryKind Kind() const override { return MemoryKind::Code; }
  // Base title, and " : " with the name when a program file is loaded.
  void UpdateTitle(const CString& name);
  // The loaded program file's name without its folder and extension; empty for none.
  static CString ProgramTitle();
  CCodeMemoryAccess* m_pMemory = nullptr;
};

class CDataDoc : public CMemoryDoc {
  DECLARE_DYNCREATE(CDataDoc)
 public:
  CDataDoc();
  MemoryKind Kind() const override { return MemoryKind::Data; }
  // Base title, and " : " with the name when a RAM data file was loaded.
  void UpdateTitle(const CString& name);
  CDataMemoryAccess* m_pMemory = nullptr;
};

class CGeneralDoc : public CMemoryDoc {
  DECLARE_DYNCREATE(CGeneralDoc)
 public:
  CGeneralDoc();
  MemoryKind Kind() const override { return MemoryKind::General; }
  // Base title + " : " + the text.
  void UpdateTitle(const CString& text);
  CGeneralMemoryAccess* m_pMemory = nullptr;
};

// The physical-segment window's frame: the segment selector at its foot (dialog 137)
// lists segments 1 to the highest ("#01", "#02", ...); choosing one shows it in the window.
class CChildFrmGeneral : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrmGeneral)
 public:
  enum { kBarTemplate = 137, kSegmentList = 1170 };
  int OnCreate() override;
  // Segments 1 to highest in the selector, none selected; highest becomes the frame's.
  void FillSegmentList(int highest);
  // Selects item n - 1 and keeps n as the frame's segment.
  void SetSegment(int segment);
  int GetSegment() const { return m_nSegment; }
  const std::vector<int>& Segments() const { return m_segments; }
  CDialogBar& Bar() { return m_bar; }
  // The user chose a segment in the selector.
  void OnSegmentChosen(int segment);
  // The selector's choice: refused while the target runs or steps or the debugger is busy.
  void OnSegmentSelChange();

  DECLARE_MESSAGE_MAP()

 private:
  CDialogBar m_bar;
  std::vector<int> m_segments;
  int m_nSegment = 1;
};

class CMemoryView : public CView, public CFrameRunningView, public CProjectRecordView, public CFontView {
  DECLARE_DYNAMIC(CMemoryView)
 public:
  ~CMemoryView() override;
  CMemoryDoc* GetMemoryDocument() const { return static_cast<CMemoryDoc*>(GetDocument()); }
  MemoryKind Kind() const { return m_kind; }
  CMemoryRowModel& Model() { return *m_pModel; }

  // --- Layout, scroll and caret state (pixels or characters).
  int m_nCharsPerLine = 0;
  int m_nCharWidth = 8;
  int m_nLineHeight = 16;
  int m_nFirstLine = 0;
  int m_nVisibleLines = 0;
  int m_nTotalLines = 0;
  int m_nVPos = 0, m_nHPos = 0;
  int m_nVPage = 0, m_nHPage = 0;
  int m_nTotalHeight = 0, m_nTotalWidth = 0;
  int m_nClientWidth = 0, m_nClientHeight = 0;
  DWORD m_dwLayout = 0;
  DWORD m_CaretAddr = 0;  // linear
  BOOL m_bCaretShown = 0;
  CHeadingStatusBar* m_pHeaderBar = nullptr;

  // --- Framework operations.
  int OnCreate() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnDraw(CDC* pDC) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnContextMenu(CWnd* wnd, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnDestroy() override;

  // --- Operations for other windows.
  // Scrolls the address into view and highlights its cell; physical segments first show
  // the address's segment.
  virtual void JumpToAddress(DWORD linear);
  // The project record of the window; 1.
  int WriteProjectRecord(std::ostream& out) override;
  // The record's body (without type and length) read back into the window: FALSE when
  // its length does not fit the kind.
  BOOL RestoreFromRecord(const std::vector<BYTE>& body);
  void SetFrameRunning(BOOL running) override;
  void SetRunning(BOOL running) { SetFrameRunning(running); }
  void ApplyFont() override;
  // The caret cell drawn highlighted or plain.
  void DrawCaretCell(BOOL highlight);
  // The header text from the layout and the horizontal position.
  void UpdateHeader();
  // The heading pane's idle update: enabled, so that the bar keeps the header text.
  void OnUpdateHeaderPane(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
  // What the views' menu commands do.
  void OnJump();
  void OnChange();
  void OnFill();
  void OnCopy();
  void OnReplicate();
  void OnProperties();
  void OnLoadRamData();
  void OnSaveRamData();
  // Applies new bytes per row, format and reverse flag as the Properties dialog's OK.
  void ApplyLayout(const MemoryLayout& layout);

  // The context menu as built for the point, its greyed items applied.
  void BuildContextMenu(CMenu& menu) const;

 protected:
  explicit CMemoryView(MemoryKind kind);
  // The state of RestorePlacement: placement, first row, position, layout word, reverse
  // byte, segment.
  void restore(const WINDOWPLACEMENT& placement, LONG firstRow, LONG vpos, DWORD layout, BYTE reverse, BYTE segment);
  // The application's list of closed windows of the kind gets this window's state.
  virtual void keepState(const WINDOWPLACEMENT& placement) = 0;
  CMultiDocTemplate* docTemplate() const;
  int32_t* windowCount() const;
  int32_t* titleSerial() const;
  // Bounded moves of the vertical position (pixels): scrolls the contents.
  void moveVertical(int delta, bool redrawNow);
  void moveHorizontal(int delta, bool redrawNow);
  void setBar(int bar, const SCROLLINFO& info);
  void setVerticalBar();
  void setHorizontalBar();
  void recomputeTotals();
  void measureFont(CDC& dc);
  // Character width and line height of the window font before any paint.
  void measureOffScreen();
  bool inputIgnored() const;
  void removeCaret();
  COLORREF color(int key) const;
  LOGFONT windowFont() const;
  UINT menuId() const;
  BYTE segment() const { return m_pModel->segment; }
  void showSegment(BYTE segment);
  bool askCodeChangeWarning() const;
  void openChangeAt(DWORD linear);

  MemoryKind m_kind;
  std::unique_ptr<CMemoryRowModel> m_pModel;
  std::unique_ptr<CMemoryCellReader> m_pDetachedReader;  // before the document is known
  CFont m_font;
  std::unique_ptr<CHeadingStatusBar> m_header;
  SCROLLINFO m_lastBars[2];  // horizontal, vertical: what was set last
  bool m_bBarsSet[2] = {false, false};
  bool m_bPainting = false;
  bool m_bSized = false;  // the paint found new font metrics and fits the bars again
};

class CCodeView : public CMemoryView, public CPlacedView<CNqBaseApp::codeWinPlacement> {
  DECLARE_DYNCREATE(CCodeView)
 public:
  CCodeView() : CMemoryView(MemoryKind::Code) {}
  void RestorePlacement(CNqBaseApp::codeWinPlacement p) override;
  // Edit > Copy: handled, and disabled (the window has no selection).
  void OnEditCopy() {}
  void OnUpdateEditCopy(CCmdUI* pCmdUI);

 protected:
  void keepState(const WINDOWPLACEMENT& placement) override;
  DECLARE_MESSAGE_MAP()
};

class CDataView : public CMemoryView, public CPlacedView<CNqBaseApp::dataWinPlacement>, public CRunStartView {
  DECLARE_DYNCREATE(CDataView)
 public:
  CDataView() : CMemoryView(MemoryKind::Data) {}
  void RestorePlacement(CNqBaseApp::dataWinPlacement p) override;
  // Before a run or step: the data cache is read again from the emulator, then redrawn.
  void UpdateView() override;

 protected:
  void keepState(const WINDOWPLACEMENT& placement) override;
  DECLARE_MESSAGE_MAP()
};

class CGeneralView : public CMemoryView, public CPlacedView<CNqBaseApp::geneWinPlacement> {
  DECLARE_DYNCREATE(CGeneralView)
 public:
  CGeneralView() : CMemoryView(MemoryKind::General) {}
  void RestorePlacement(CNqBaseApp::geneWinPlacement p) override;
  // The segment chosen in the frame's selector: shown from its first row.
  void SetSegment(BYTE segment);
  void JumpToAddress(DWORD linear) override;

 protected:
  void keepState(const WINDOWPLACEMENT& placement) override;
  DECLARE_MESSAGE_MAP()
};
