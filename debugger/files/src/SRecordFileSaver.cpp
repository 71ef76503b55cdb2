// The S-record program file saver: the header, S2 records with 24-bit linear addresses
// and the end line; the symbols in the ".sym" file beside it.
#include "ProgramFileNames.h"
#include "RecordText.h"
#include "files/SavingFile.h"
#include "files/ProgramFileSavers.h"

CSRecordFileSaver::CSRecordFileSaver(CString fileName, unsigned options, CCodeAddress start, CCodeAddress end,
                                     BOOL warn, const ProgramMemories& memories)
    : CProgramFileSaver(fileName, options, start, end, warn, memories, ".s"),
      m_pSymFile(std::make_unique<CSavingFile>()) {
  if (!m_bReady || !(options & SAVE_SYMBOLS)) return;
  m_strSymName = ReplaceExtension(m_strFileName.str(), ".sym");
  if (!OpenFile(*m_pSymFile, m_strSymName.str())) {
    m_pFile->Discard();
    m_bReady = 0;
  }
}

CSRecordFileSaver::~CSRecordFileSaver() = default;

void CSRecordFileSaver::WriteHead() { m_pFile->Write(kSRecordHeaderLine); }

std::string CSRecordFileSaver::DataLine(DWORD address, const BYTE* data, DWORD count) const {
  return S2DataLine(address, data, count);
}

std::string_view CSRecordFileSaver::EndLine() const { return kSRecordEndLine; }

int CSRecordFileSaver::ReplaceTargets() {
  int result = Replace(*m_pFile);
  // The symbol file is moved whatever the program file's move gave.
  if ((m_nOptions & SAVE_SYMBOLS) && Replace(*m_pSymFile) != 1) result = -1;
  return result;
}

void CSRecordFileSaver::DiscardFiles() {
  m_pFile->Discard();
  m_pSymFile->Discard();
}
