// Memory reads follow the target layer's rules: linear addresses below 0x10000 go to the
// code memory object, the others to the physical-segment memory object; a step counts as
// done with status 0 or one with bit 0 set (the end of a range). Bit 4 (statuses 20 and
// 21: outside the map, past its end) marks a position the window steps over, not a
// failure.
#include "source/DasmDoc.h"

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

IMPLEMENT_DYNCREATE(CDasmDoc, CDocument)

namespace {

// Status 21 (0x15) has bits 0 and 4 set, so it passes here and also counts as outside the map; 20
// (0x14) lacks bit 0 and fails here.
bool readable(WORD status) { return status == TARGET_OK || (status & 1) != 0; }
bool outsideMap(WORD status) { return (status & 0x10) != 0; }

// With the flag set, the interrupt vector region 0-0xFF shows as data words.
bool vectorWord(DWORD linear, BOOL vectorAsData) { return vectorAsData && linear <= 0xFF; }

// Appends pad blanks rather than filling up to a width: an 8-character text with pad 5 becomes 13
// characters long. A negative pad adds nothing.
CString padded(CString text, int pad) { return text + CString(std::string(static_cast<size_t>(pad > 0 ? pad : 0), ' ')); }

}  // namespace

// A nonzero g_dwCodeEnd takes precedence; zero means that the limit from DclLimits applies. The
// result is the last valid address, not one past it.
DWORD DasmCodeEnd() { return g_dwCodeEnd ? g_dwCodeEnd : DclLimits.codeEnd; }

CDasmDoc::CDasmDoc() {
  CNqBaseApp& app = *GetNqBaseApp();
  m_pCodeMem = app.m_pCodeMem;
  m_pGeneralMem = app.m_pGeneralMem;
  m_pDasm = std::make_unique<CDasmVexo>(&app.m_DbgInfo);
  m_strTitleBase = app.LoadResourceString(IDS_DASM_TITLE);
  // Serial 0 leaves the title without a number; serial 1 appends 2, serial 2 appends 3.
  if (g_nDasmSerial != 0) m_strTitleBase = CString(platform::format("%s%d", m_strTitleBase.str().c_str(), g_nDasmSerial + 1));
  SetTitleWithProgram(g_strProgramName);
  if (m_pGeneralMem) {
    m_pGeneralMem->FlushChanges();
    m_pGeneralMem->InvalidateCache();
  }
}

CDasmDoc::~CDasmDoc() = default;

void CDasmDoc::SetTitleWithProgram(const CString& programName) {
  m_strTitle = m_strTitleBase;
  if (!g_strProgramName.IsEmpty()) m_strTitle += CString(" : ") + programName;
  applyTitle();
}

void CDasmDoc::applyTitle() {
  for (POSITION pos = GetFirstViewPosition(); pos;)
    if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame()) frame->SetWindowText(m_strTitle);
}

// Disassemble comes first because it leaves m_pDasm holding the instruction at this address, from
// which buildLine and AlignToInstruction then take text and word count. Address 0 always shows as
// data, as do vector words when the flag is set and addresses that are not executable.
bool CDasmDoc::isInstructionLine(DWORD linear, BOOL vectorAsData) {
  return m_pDasm->Disassemble(linear) && linear != 0 && !vectorWord(linear, vectorAsData) &&
         GetNqBaseApp()->IsExecutableAddress(linear);
}

// Sets m_bGeneral, which positionCheck and readWord use to pick the memory object, so a seek must
// come before any read. A true result also proves that the chosen object exists; readWord does not
// test for null itself.
bool CDasmDoc::seekReadable(DWORD linear) {
  m_bGeneral = linear >= 0x10000;
  if (m_bGeneral) return m_pGeneralMem && readable(m_pGeneralMem->Seek(CGeneralAddress(linear)).m_wStatus);
  return m_pCodeMem && readable(m_pCodeMem->Seek(CCodeAddress(linear)).m_wStatus);
}

// False covers both a failed seek and a position outside the map; the caller cannot tell them
// apart.
bool CDasmDoc::positionCheck(DWORD linear) {
  if (!seekReadable(linear)) return false;
  return !outsideMap(m_bGeneral ? m_pGeneralMem->m_wStatus : m_pCodeMem->m_wStatus);
}

// The word at the position of the last seek, low byte first.
bool CDasmDoc::readWord(WORD& word, WORD& failedStatus) {
  CCodeByteCell cells[2];
  // Two reads in a row from the sought position: bytes 0x34 and 0x12 give the word 0x1234.
  // failedStatus is written only on failure, so callers set it to 0 beforehand.
  for (CCodeByteCell& cell : cells) {
    const WORD status = m_bGeneral ? m_pGeneralMem->ReadByte(cell).m_wStatus : m_pCodeMem->ReadByte(cell).m_wStatus;
    if (!readable(status)) {
      failedStatus = status;
      return false;
    }
  }
  word = static_cast<WORD>(cells[0].m_nValue | cells[1].m_nValue << 8);
  return true;
}

void CDasmDoc::buildLabel(DWORD linear, CString& label) {
  label = CDasmVexo::SymbolLabel(GetNqBaseApp()->m_DbgInfo, linear);
}

BOOL CDasmDoc::BuildLineWithCode(CCodeAddress address, CString& text, CString& label, CString& code, int& length,
                                 int pad, BOOL vectorAsData, BOOL readFailed) {
  return buildLine(address, text, label, &code, length, pad, vectorAsData, readFailed);
}

BOOL CDasmDoc::BuildLine(CCodeAddress address, CString& text, CString& label, int& length, int pad,
                         BOOL vectorAsData, BOOL readFailed) {
  return buildLine(address, text, label, nullptr, length, pad, vectorAsData, readFailed);
}

// Without object code an instruction line takes the disassembler's text and length and
// does not read its words again.
BOOL CDasmDoc::buildLine(CCodeAddress address, CString& text, CString& label, CString* code, int& length, int pad,
                         BOOL vectorAsData, BOOL readFailed) {
  const DWORD linear = address.GetLinear();
  CString objectCode;
  BOOL result = TRUE;
  // One word is the default length for data and unreadable lines, so a page built line by line
  // keeps moving forward.
  length = 2;
  WORD failed = 0;
  // After an earlier failure memory is not touched again and the result is FALSE. A position that
  // fails the check by itself shows the same question marks but returns TRUE, so it does not mark
  // the rest of the page as failed.
  if (readFailed || !positionCheck(linear)) {
    text = padded("????", pad);
    objectCode = "N/A";
    result = readFailed ? FALSE : TRUE;
  } else if (!isInstructionLine(linear, vectorAsData)) {
    WORD word = 0;
    // Seeks again so that the read does not depend on where Disassemble left the memory position.
    if (!seekReadable(linear) || !readWord(word, failed)) {
      text = padded("????", pad);
      objectCode = "N/A";
      result = FALSE;
    } else {
      objectCode = CString(platform::format("%04X ", word));
      text = padded(CString("DW ") + GetNqBaseApp()->PrefixHexZero(CString(platform::format("%04XH", word))), pad);
    }
  } else {
    m_pDasm->GetDasmStr(text);
    const int words = m_pDasm->GetUsedCodeNum();
    length = words * 2;
    // When no object code is wanted, read is true at once and the loop below never runs. Otherwise
    // a three-word instruction has length 6 and collects three groups of four hex digits.
    bool read = !code || seekReadable(linear);
    for (int i = 0; code && read && i < words; ++i) {
      WORD word = 0;
      read = readWord(word, failed);
      if (read) objectCode += CString(platform::format("%04X ", word));
    }
    // One unreadable word discards the codes gathered so far and shortens the line to one word,
    // though the instruction text stays. Status 20 still returns TRUE; status 2, or a failed seek
    // that leaves failed at 0, returns FALSE.
    if (!read) {
      objectCode = "N/A";
      length = 2;
      if (!outsideMap(failed)) result = FALSE;
    }
    text = padded(text, pad);
  }
  if (code) *code = objectCode;
  buildLabel(linear, label);
  return result;
}

BOOL CDasmDoc::GetObjectCodeText(CCodeAddress address, CString& text, BOOL vectorAsData) {
  const DWORD linear = address.GetLinear();
  // Set up front so that every FALSE return leaves this text behind; the words are gathered in a
  // local string and copied only on success.
  text = "N/A";
  if (!positionCheck(linear)) return FALSE;
  const bool instruction = m_pDasm->Disassemble(linear) && linear != 0 && !vectorWord(linear, vectorAsData);
  WORD failed = 0;
  if (!instruction) {
    WORD word = 0;
    if (!seekReadable(linear) || !readWord(word, failed)) return FALSE;
    text = GetNqBaseApp()->PrefixHexZero(CString(platform::format("%04XH", word)));
    return TRUE;
  }
  CString words;
  const int count = m_pDasm->GetUsedCodeNum();
  if (!seekReadable(linear)) return FALSE;
  for (int i = 0; i < count; ++i) {
    WORD word = 0;
    if (!readWord(word, failed)) {
      // Words outside the map are left out of the result; any other failure ends the call.
      if (outsideMap(failed)) continue;
      return FALSE;
    }
    words += GetNqBaseApp()->PrefixHexZero(CString(platform::format("%04XH", word))) + " ";
  }
  text = words;
  return TRUE;
}

BOOL CDasmDoc::AlignToInstruction(DWORD word, CCodeAddress& out, BOOL vectorAsData) {
  // Looks one word back: if an instruction of two or more words starts there, the requested word
  // is its operand and the line must start earlier. For word 5, a two-word instruction at address
  // 8 gives 8, otherwise 10. The signed 64-bit value keeps word 0 at -2 instead of wrapping, and
  // the lower bound keeps address 0, or the whole vector region, from being taken as such an
  // instruction.
  const int64_t before = 2 * static_cast<int64_t>(word) - 2;
  if (before >= (vectorAsData ? 0x100 : 1)) {
    const DWORD linear = static_cast<DWORD>(before);
    if (isInstructionLine(linear, vectorAsData) && m_pDasm->GetUsedCodeNum() >= 2) {
      out = CCodeAddress(linear);
      return m_pDasm->Disassemble(linear);
    }
  }
  out = CCodeAddress(2 * word);
  return m_pDasm->Disassemble(2 * word);
}

int CDasmDoc::BytesBackward(int count, CCodeAddress address) {
  DWORD linear = address.GetLinear();
  int bytes = 0;
  // StepBackward moves linear itself and returns the bytes passed. Reaching address 0 ends the
  // loop early, so fewer than count instructions may be covered.
  for (int i = 0; i < count && linear > 0; ++i) bytes += m_pDasm->StepBackward(linear);
  return bytes;
}

int CDasmDoc::BytesForward(int count, CCodeAddress address) {
  DWORD linear = address.GetLinear();
  const DWORD end = DasmCodeEnd();
  int bytes = 0;
  for (int i = 0; i < count && linear < end; ++i) bytes += m_pDasm->StepForward(linear);
  return bytes;
}

int CDasmDoc::LinesForward(int count, CCodeAddress address) {
  DWORD linear = address.GetLinear();
  const DWORD end = DasmCodeEnd();
  int lines = 0;
  // The result falls short of count when the code end comes first; the view uses that shortfall to
  // pull its top line back.
  for (; lines < count && linear < end; ++lines) m_pDasm->StepForward(linear);
  return lines;
}

int CDasmDoc::PrevInstructionBytes(CCodeAddress address) {
  DWORD linear = address.GetLinear();
  return m_pDasm->StepBackward(linear);
}

int CDasmDoc::InstructionBytes(CCodeAddress address) {
  DWORD linear = address.GetLinear();
  return m_pDasm->StepForward(linear);
}

// The start address is passed by value, so a caller may give the same variable as out and address,
// as alignTop does.
CCodeAddress CDasmDoc::StepBackward(CCodeAddress& out, CCodeAddress address, int count) {
  DWORD linear = address.GetLinear();
  for (int i = 0; i < count; ++i) m_pDasm->StepBackward(linear);
  out = CCodeAddress(linear);
  return out;
}

int CDasmDoc::CountLines(CCodeAddress from, CCodeAddress to, BOOL vectorAsData) {
  DWORD linear = from.GetLinear();
  const DWORD end = to.GetLinear();
  int lines = 0;
  for (; linear < end; ++lines) {
    // Vector words advance two bytes without disassembly: 0x10 to 0x16 is three lines. Elsewhere
    // an instruction that merely begins before the end still counts, so 0x100 to 0x102 is one line
    // even if the instruction there is four bytes long.
    if (vectorAsData && linear >= 1 && linear <= 254)
      linear += 2;
    else
      m_pDasm->StepForward(linear);
  }
  return lines;
}
