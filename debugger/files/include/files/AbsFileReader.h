// The absolute file reader: loads the linker's output in one pass, program bytes into the
// target memory, symbols into the assembler-level store, and units, segments, content
// ranges and the assembler-level and C-level debug records into the debug information
// stores, showing its progress with a Stop button.
//
// One reader per load: construct (opens the file), ask IsOpen, Load once, delete (which
// closes the progress box). Load returns 1 when the module was read to its MODULE END
// without fault, 0 on a fault (after its message) or when the user stopped, -1 when an
// exception left the record loop.
//
// The file is read into memory whole; every record is framed (type, 16-bit length,
// body, checksum) before its reader looks at it, and every offset handed to the stores is
// the byte's offset in the file. Record order is kept by four flags: a module, a unit, a
// scope and a C section are open. The record readers return 1 to go on and 0 to end the
// load; each checks the order its record needs before it reads anything.
#pragma once

#include <span>
#include <vector>

#include "files/ProgramMemory.h"
#include "objtools/ObjectRecord.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"
#include "shell/NqBaseApp.h"
#include "target/TargetAddress.h"

class QuarnJ5;

class CAbsFileReader {
 public:
  // Opens the file (a name without extension, or ending in ".", gets "abs"); message
  // 7012 when it cannot be read. Program bytes outside first..last are not written. The
  // memories are code, physical-segment and data memory (all three).
  CAbsFileReader(CString fileName, DWORD loadFlags, CCodeAddress first, CCodeAddress last,
                 const ProgramMemories& memories);
  ~CAbsFileReader();
  CAbsFileReader(const CAbsFileReader&) = delete;
  CAbsFileReader& operator=(const CAbsFileReader&) = delete;

  BOOL IsOpen() const { return m_bOpen; }
  int Load();

  const CString& GetPath() const { return m_strPath; }

  // The most data bytes of one CONTENT record, and of a staged run.
  static constexpr DWORD kMaxRunBytes = 4096;
  // The unit records of an absolute file (the object tools name the two types after
  // their place in object files).
  static constexpr BYTE kUnitHeaderRecord = objtools::DEBUG_INFORMATION_RECORD;
  static constexpr BYTE kUnitEndRecord = objtools::MODULE_TRAILER_RECORD;

 private:
  // --- The record loop and the end of the module.
  int ReadRecords();
  int FinishModule();
  int SendStagedProgram(int result);
  // Frames the record whose type byte was just read. 0 after message 7009 when the file
  // ends inside it; 0 after badLength when its length leaves no room for the checksum.
  int TakeRecord(UINT badLength);
  // 1 when the framed record's byte sum is 0, else 0 after message 7010.
  int CheckSum();
  // Shows an error message (stop icon, system-modal) and returns 0.
  int Fail(UINT messageId);
  int SkipRecord();

  // --- Module, unit, scope, memory and symbol records.
  int ReadModuleHeader();
  int ReadModuleEnd();
  int ReadMemoryDefinition();
  int ReadUnitHeader();
  int ReadUnitEnd();
  int ReadScopeDefinition();
  int ReadSegmentDefinition();
  int ReadCommunalDefinition();
  int ReadPublicDefinition();
  int ReadExternalDefinition();
  // Reads the entries of a symbol record, handing each to handle(body) right after it
  // was read; 0 after damaged when an entry runs past the record's length.
  template <class Handle>
  int ReadEntries(UINT damaged, Handle handle);
  BOOL TargetNameMatches() const;
  void AddStepInRanges(const symInfo& segment);

  // --- Assembler-level and C-level debug records.
  int ReadAsmDebugRecord();
  int ReadAsmLocalSymbols(objtools::BodyReader& body, bool registering);
  int ReadAsmSourceFiles(objtools::BodyReader& body);
  int ReadAsmLineNumbers(objtools::BodyReader& body);
  int ReadCSectionRecord();
  int ReadCDebugRecord();
  // The subtypes' readers: the fixed part and the entries after the subtype byte.
  int ReadCGlobalVars(objtools::BodyReader& body);
  int ReadCStaticGlobalVars(objtools::BodyReader& body);
  int ReadCVariables(objtools::BodyReader& body, bool isStatic);
  int ReadCArguments(objtools::BodyReader& body);
  int ReadCLocalVars(objtools::BodyReader& body);
  int ReadCStaticLocalVars(objtools::BodyReader& body);
  int ReadCLabels(objtools::BodyReader& body);
  int ReadCStructTag(objtools::BodyReader& body);
  int ReadCUnionTag(objtools::BodyReader& body);
  int ReadCEnumTag(objtools::BodyReader& body);
  int ReadCTag(objtools::BodyReader& body, BYTE subtype);
  int ReadCLineNumbers(objtools::BodyReader& body);
  int ReadCBlocks(objtools::BodyReader& body);
  int ReadCSourceFiles(objtools::BodyReader& body);
  int ReadCTypedefs(objtools::BodyReader& body);
  int ReadCReturnOffset(objtools::BodyReader& body);
  // Registers through call() when the entry was whole and debug information is loaded.
  template <class Call>
  void RegisterC(bool whole, Call call);
  // Reads entries to the end of the body (at least one unless mayBeEmpty), handing each
  // to entry(body, its file offset) right after its fields were read; 0 after 7098 when
  // one runs past the body.
  template <class Entry>
  int ReadCEntries(objtools::BodyReader& body, bool mayBeEmpty, Entry entry);
  // The file offset of the body's byte at the reader's position.
  DWORD FileOffset(const objtools::BodyReader& body) const;
  void NoteCDebugInfo() { m_pApp->m_bCDebugInfo = 1; }

  // --- Program content.
  int ReadContent();
  BOOL FlushStagedRun();
  void StartRun(DWORD first, std::span<const CCodeByteCell> cells);
  void ReportContentRange();

  BOOL m_bOpen = 0;
  DWORD m_dwLoadFlags = 0;
  DWORD m_dwBytesRead = 0;   // drives the progress display
  DWORD m_dwFileLength = 0;

  // The file's bytes and the framed record.
  std::vector<BYTE> m_Data;
  CFileStatus m_FileStatus;   // size and time when it was read
  DWORD m_dwRecordStart = 0;  // of the type byte
  DWORD m_dwRecordEnd = 0;    // behind the checksum
  std::span<const BYTE> m_Body;  // between the length and the checksum

  // The staged run of program bytes and the content range of the debug information.
  DWORD m_dwRunFirst = 0;
  DWORD m_dwRunLast = 0;
  DWORD m_dwRunCount = 0;       // 0: no run pending
  BYTE m_byRunSpace = 0xFF;     // 0 CODE, 8 NVDATA, 10 TABLE; 0xFF before the first run
  std::vector<CCodeByteCell> m_RunCells;
  CCodeAddress m_AcceptFirst;
  CCodeAddress m_AcceptLast;
  CCodeAddress m_ContentFirst;
  CCodeAddress m_ContentLast;

  ProgramMemories m_Memories;
  QuarnJ5* m_pDbgInfo = nullptr;
  CNqBaseApp* m_pApp = nullptr;

  CString m_strModuleName;
  CString m_strTargetName;
  BOOL m_bModuleOpen = 0;
  BOOL m_bUnitOpen = 0;
  BOOL m_bScopeOpen = 0;
  BOOL m_bCSection = 0;
  BOOL m_bCDebugRecordRead = 0;   // since the last SFR variables were derived
  DWORD m_dwCDebugRecordPos = 0;  // of the current C debug record's length field
  CString m_strPath;
};
