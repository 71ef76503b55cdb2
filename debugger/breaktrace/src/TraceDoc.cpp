#include "breaktrace/TraceDoc.h"

#include "breaktrace/TraceRows.h"
#include "breaktrace/TraceSource.h"
#include "platform/Text.h"
#include "quarn/QuarnJ5.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "source/SourceDoc.h"
#include "target/DasmVexo.h"
#include "target/TraceMemoryCommand.h"

IMPLEMENT_DYNCREATE(CTraceDoc, CDocument)

CString g_strTraceFileName;

namespace {

constexpr DWORD kFullTracePointer = 0x3FFFF;

CNqBaseApp& app() { return *GetNqBaseApp(); }

std::string trimLeft(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

CTraceDoc::CTraceDoc() : m_pTraceMem(&AppTraceSource()) {
  m_strBaseTitle = app().LoadResourceString(IDS_TRACE_TITLE);
  if (g_nTraceSerial != 0) m_strBaseTitle = platform::format("%s%d", m_strBaseTitle.GetString(), g_nTraceSerial + 1);
  UpdateTitle(g_strTraceFileName);
  SetSource(m_pTraceMem);
  m_pDbgInfo = &app().m_DbgInfo;
  m_pDasm = std::make_unique<CDasmVexo>(m_pDbgInfo);
}

CTraceDoc::~CTraceDoc() = default;

void CTraceDoc::SetSource(CTraceSource* source) {
  m_pTraceMem = source;
  m_pTraceMem->SetWindowMode(TRACE_WINDOW_CENTRED);
}

void CTraceDoc::SetDisassembler(std::unique_ptr<CTavika> dasm) { m_pDasm = std::move(dasm); }

bool CTraceDoc::TargetMoves() const { return app().m_bRunning || app().m_bStepping; }

bool CTraceDoc::IsW27() const { return app().m_nCoreFamily == 5; }

void CTraceDoc::SetTitle(const CString& title) {
  m_strTitle = title;
  for (POSITION pos = GetFirstViewPosition(); pos;)
    if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame()) frame->SetWindowText(title);
}

void CTraceDoc::UpdateTitle(const char* fileName) {
  CString title = m_strBaseTitle;
  if (!g_strTraceFileName.IsEmpty()) title += CString(" : ") + fileName;
  SetTitle(title);
}

DWORD CTraceDoc::GetRecordCount() {
  if (TargetMoves()) return 0;
  DWORD pointer = 0;
  BOOL overflow = 0;
  m_pTraceMem->GetPointer(&pointer, &overflow);
  return pointer == kFullTracePointer && overflow == 1 ? kFullTracePointer + 1 : pointer;
}

CCodeAddress CTraceDoc::GetRecordAddress(DWORD index) {
  CTraceRecord record;
  m_pTraceMem->SetRecord(index);
  m_pTraceMem->ReadNext(&record);
  return CCodeAddress(static_cast<BYTE>(record.m_dwPc >> 16 & 0xFF), record.m_dwPc & 0xFFFF);
}

CTraceDoc::LineText CTraceDoc::GetSourceLineText(DWORD address, int tabWidth, CString& text, bool anyAddress) {
  if (!m_pDbgInfo || !m_pDbgInfo->findLine(address)) return LineText::NoLine;
  const lineInfo line = m_pDbgInfo->getLine();
  if (!anyAddress && line.startAdr != address) return LineText::NotLineStart;
  CString unit;
  if (m_pDbgInfo->findUnitName(address)) unit = m_pDbgInfo->getUnitName();
  if (!m_bSourceDocOpen) {
    m_pSourceDoc = std::make_unique<CSourceDoc>(unit, line.fileName);
    m_bSourceDocOpen = TRUE;
    m_strSourceUnit = unit;
  } else if (line.fileName != m_strSourceFile || unit != m_strSourceUnit) {
    m_pSourceDoc->LoadSourceFile(unit, line.fileName, FALSE);
    m_strSourceUnit = unit;
  }
  m_strSourceFile = line.fileName;
  CString lineText;
  m_pSourceDoc->GetLine(static_cast<int>(line.lineNo) - 1, tabWidth, lineText);
  text = trimLeft(lineText.str());
  return LineText::Text;
}

void CTraceDoc::ReopenSourceFile() {
  if (!m_bSourceDocOpen || !m_pSourceDoc) return;
  const CString unit = m_pDbgInfo->getUnitName();
  const lineInfo line = m_pDbgInfo->getLine();
  m_pSourceDoc = std::make_unique<CSourceDoc>(unit, line.fileName);
  m_strSourceUnit = unit;
  m_strSourceFile = line.fileName;
}

int CTraceDoc::FormatRecordRow(DWORD index, CString& location, CString& row, DWORD& interrupt, BOOL suppress) {
  interrupt = 0;
  location = platform::format(" %06lu", static_cast<unsigned long>(index));
  if (TargetMoves() || suppress) {
    location.Empty();
    row.Empty();
    return 0;
  }
  CTraceRecord record;
  if (!IsReadable(m_pTraceMem->SetRecord(index)) || !IsReadable(m_pTraceMem->ReadNext(&record))) {
    row = kUnreadableTraceRow;
    return 0;
  }
  if (IsInterruptCycle(record, IsW27())) {
    row = kInterruptCycleText;
    interrupt = 1;
    return 1;
  }
  row = TraceWindowRow(record, IsW27());
  return 1;
}

CString CTraceDoc::GetDisassemblyText(DWORD pc) {
  CString text;
  if (m_pDasm && m_pDasm->Disassemble(pc)) m_pDasm->GetDasmStr(text);
  else text = "????????";
  return text;
}

CString CTraceDoc::GetRecordSourceText(DWORD index, BOOL disassembly) {
  if (TargetMoves()) return CString();
  if (m_pTraceMem->SetRecord(index) != 0) return "---";
  CTraceRecord record;
  m_pTraceMem->ReadNext(&record);
  const DWORD pc = record.m_dwPc;
  if (pc > DclLimits.codeEnd) return "Illegal PC";
  CCodeAddress code(pc);
  CGeneralAddress general(pc);
  if (pc < 0x10000 ? !app().CheckCodeArea(&code) : !app().CheckGeneralArea(&general)) return "Illegal PC";
  if (!IsFirstCycle(record, IsW27())) return CString();
  if (disassembly) return GetDisassemblyText(pc);
  if (g_strProgramName.IsEmpty()) return CString();
  CString text;
  switch (GetSourceLineText(pc, 4, text)) {
    case LineText::Text: return text;
    case LineText::NotLineStart: return CString();
    case LineText::NoLine: break;
  }
  return GetDisassemblyText(pc);
}
