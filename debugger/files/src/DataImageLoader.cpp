// The data image loaders: one frame for the four forms. The file is read at once and
// scanned line by line; the box's Stop is handled before each line. Intel HEX: ":" starts
// a record, "0", "1" and ";" a line passed over, any other character is passed over. S-
// records: ";" starts a comment, "S" a record, an empty line is passed over and any other
// character ends the load with -1; one accepted S0 header before the S2 records, and the
// end line "S804000000FB" ends the load.
#include <algorithm>
#include <vector>

#include "ProgramFileNames.h"
#include "ProgramMessages.h"
#include "ProgramRecords.h"
#include "ProgramText.h"
#include "files/DataImageLoaders.h"
#include "platform/InputFile.h"
#include "platform/Path.h"
#include "resources/VexoStrings.h"

namespace {

constexpr std::string_view kIcdHeader = "0900004A352049434586";
constexpr std::size_t kLineLimit = 255, kCommentLimit = 4096, kHexSkipLimit = 100;

// The name to open: with ".ram" when its extension is ".ram", "." or none, found without
// regard to case.
std::string ramFileName(std::string_view name) {
  if (!HasProgramFileExtension(name, ".ram")) return std::string(name);
  std::string completed = ReplaceExtension(name, ".ram");
  return platform::findFileCaseBlind(completed).value_or(completed);
}

bool acceptedHeader(std::string_view text, bool icd) {
  if (icd) return text == kIcdHeader;
  return std::find(std::begin(kSRecordHeaders), std::end(kSRecordHeaders), text) != std::end(kSRecordHeaders);
}

int fail(UINT id, int result = 0) {
  ShowProgramFileError(id);
  return result;
}

// The data areas a RAM data file's record may start in: "SD", "UD", "SCD", "UCD".
bool holdsData(WORD attribute) { return attribute == 8 || attribute == 16 || attribute == 32 || attribute == 64; }

}  // namespace

CString FindDataImageCompanion(const CString& programPath, bool sRecords) {
  std::string name = ReplaceExtension(programPath.str(), sRecords ? ".SNV" : ".XNV");
  std::optional<std::string> found = platform::findFileCaseBlind(name);
  return found && platform::isRegularFile(*found) ? CString(*found) : CString();
}

struct CDataImageLoader::Pending {
  std::vector<CCodeByteCell> cells;
  DWORD start = 0;
};

CDataImageLoader::CDataImageLoader(const CString& fileName, CDataAddress start, CDataAddress end,
                                   CDataImageMemory& memory, bool ramName)
    : m_start(start), m_end(end), m_memory(memory), m_pPending(std::make_unique<Pending>()) {
  m_strFileName = ramName ? ramFileName(fileName.str()) : fileName.str();
  std::string bytes;
  if (platform::readInputFile(m_strFileName.str(), bytes) != platform::ReadStatus::Ok) {
    ShowProgramFileError(IDS_FILE_OPEN_ERROR);
    return;
  }
  m_pText = std::make_unique<CProgramText>(bytes);
  m_bOpen = 1;
}

CDataImageLoader::~CDataImageLoader() = default;

CRamHexFileLoader::CRamHexFileLoader(CString fileName, CDataAddress start, CDataAddress end, CDataImageMemory& memory)
    : CDataImageLoader(fileName, start, end, memory, true) {}

CRamSRecordFileLoader::CRamSRecordFileLoader(CString fileName, CDataAddress start, CDataAddress end,
                                             CDataImageMemory& memory)
    : CDataImageLoader(fileName, start, end, memory, true) {}

CFpgaDataFileLoader::CFpgaDataFileLoader(CString fileName, CDataAddress start, CDataAddress end,
                                         CDataImageMemory& memory)
    : CDataImageLoader(fileName, start, end, memory, false) {}

DWORD CDataImageLoader::Percent() const {
  DWORD size = m_pText->Size();
  return size == 0 ? 0 : static_cast<DWORD>(static_cast<double>(m_pText->Consumed()) / size * 100.0);
}

int CDataImageLoader::Run(Form form, const char* progressText) {
  m_form = form;
  m_bySegment = 0;
  m_pPending->cells.clear();
  m_pDialog = std::make_unique<CLoadingDialog>(progressText);
  m_pDialog->Create();
  m_pDialog->SetPercentText("0%");
  int result = 1;
  bool header = false, ended = false;
  while (result == 1 && !ended) {
    if (!m_pDialog->ContinueWork(static_cast<int>(Percent()))) {
      result = 0;
      break;
    }
    char c;
    if (!m_pText->Get(&c)) {
      // A file of S-records that ends after its header without the end line still loads.
      if (form != Form::RamHex && header) ShowProgramFileWarning(IDS_FILE_ENDS_IN_RECORD);
      break;
    }
    result = form == Form::RamHex ? HexLine(c) : SRecordLine(c, &header, &ended);
  }
  if (result != 0 && !FlushPending()) result = 0;
  m_memory.FlushDataChanges();
  m_pDialog->DestroyWindow();
  m_pDialog.reset();
  return result;
}

int CDataImageLoader::HexLine(char first) {
  if (first == '0' || first == '1' || first == ';') {
    m_pText->SkipLine(kHexSkipLimit);
    return 1;
  }
  if (first != ':') return 1;
  CDataAddress address;
  DWORD count = 0;
  if (!ReadHexRecord(&address, &count)) return 0;
  return AddRecord(address, count) ? 1 : 0;
}

int CDataImageLoader::SRecordLine(char first, bool* header, bool* ended) {
  CProgramText& text = *m_pText;
  if (first == '\n') return 1;
  if (first == ';') {
    text.SkipLine(kCommentLimit);
    return 1;
  }
  if (first != 'S' && first != 's') return fail(IDS_INVALID_S0_RECORD, -1);
  char type;
  if (!text.Get(&type)) return 1;
  bool fpga = m_form == Form::Fpga;
  switch (type) {
    case '0': {
      if (*header) return fail(IDS_INVALID_S0_RECORD);
      std::string_view line = text.RestOfLine(kLineLimit);
      if (!fpga && !acceptedHeader(line, m_form == Form::Icd)) return fail(IDS_INVALID_S0_RECORD);
      *header = true;
      return 1;
    }
    case '2': {
      if (!fpga && !*header) return fail(IDS_INVALID_S2_RECORD);
      CDataAddress address;
      DWORD count = 0;
      if (!ReadS2Record(&address, &count)) return 0;
      return AddRecord(address, count) ? 1 : 0;
    }
    case '8':
      if (!fpga && !*header) return fail(IDS_INVALID_S8_RECORD);
      if (text.RestOfLine(kLineLimit) == kSRecordEnd) {
        *header = false;
        *ended = true;
      }
      return 1;
    default:
      text.SkipLine(kCommentLimit);
      return 1;
  }
}

BOOL CDataImageLoader::ReadHexRecord(CDataAddress* first, DWORD* count) {
  CProgramText& text = *m_pText;
  *count = 0;
  HexRecord record;
  if (!text.ReadHex(2, &record.count) || !text.ReadHex(4, &record.offset) || !text.ReadHex(2, &record.type))
    return fail(IDS_FILE_READ_ERROR);
  const DWORD low = m_start.GetLinear(), high = m_end.GetLinear();
  const DWORD base = DWORD{m_bySegment} * 0x10000 + record.offset, length = record.count;
  // A data record wholly outside the range is passed over unread, its checksum untested.
  if (record.type == 0 && length > 0 && (base > high || base + length - 1 < low)) {
    text.RestOfLine(kLineLimit);
    return TRUE;
  }
  DWORD sum = length + (record.offset >> 8) + (record.offset & 0xFF) + record.type;
  if (!ReadDataBytes(text, length, record.data, &sum) || !AddChecksum(text, ChecksumAtEnd::Tolerated, &sum))
    return fail(IDS_FILE_READ_ERROR);
  if ((sum & 0xFF) != 0) return fail(IDS_CHECKSUM_ERROR);
  // Segment and linear address records move the records after them, as in a program
  // file; taken as data they would overwrite the image's first bytes.
  switch (ClassifyHexRecord(record, &m_bySegment)) {
    case HexRecordUse::Refused: return fail(IDS_FILE_READ_ERROR);
    case HexRecordUse::Segment:
    case HexRecordUse::Nothing: return TRUE;
    case HexRecordUse::Data: break;
  }
  // The bytes belong to data segment 0: those past its end are not in any range.
  const BYTE* data = record.data;
  for (DWORD i = 0; i < length; ++i) {
    DWORD address = base + i;
    if (address < low || address > high || address > 0xFFFF) continue;
    if (*count == 0) *first = CDataAddress(address);
    m_aRecord[(*count)++] = CCodeByteCell(data[i], 0x20);
  }
  return TRUE;
}

BOOL CDataImageLoader::ReadS2Record(CDataAddress* first, DWORD* count) {
  *count = 0;
  S2Record record;
  // The FPGA data file takes every byte of the 24-bit space.
  bool fpga = m_form == Form::Fpga;
  DWORD low = fpga ? 0 : m_start.GetLinear(), high = fpga ? 0xFFFFFF : m_end.GetLinear();
  if (!RecordReadOk(ParseS2Record(*m_pText, low, high, ChecksumAtEnd::Tolerated, &record))) return FALSE;
  if (record.outside) return TRUE;
  for (DWORD i = 0; i < record.dataCount; ++i) {
    DWORD address = record.address + i;
    if (address < low || address > high) continue;
    if (*count == 0) *first = CDataAddress(address);
    m_aRecord[(*count)++] = CCodeByteCell(record.data[i], 0x20);
  }
  // The whole record stands or falls with its first loaded address.
  if (*count > 0 && !CheckArea(*first)) {
    *count = 0;
    return fail(IDS_LOAD_INVALID_REGION);
  }
  return TRUE;
}

BOOL CDataImageLoader::CheckArea(CDataAddress first) {
  if (m_form == Form::Fpga) return TRUE;
  if (first.GetLinear() < 0x10000) {
    CDataAddress area = first;
    return m_memory.IsDataRamArea(&area) && holdsData(area.m_wKind);
  }
  // The target setting memory of an ICD file lies outside the maps.
  if (m_form == Form::Icd) return TRUE;
  CGeneralAddress area(first);
  return m_memory.CheckGeneralArea(&area) && holdsData(area.m_wKind);
}

BOOL CDataImageLoader::AddRecord(CDataAddress first, DWORD count) {
  if (count == 0) return TRUE;
  std::vector<CCodeByteCell>& cells = m_pPending->cells;
  DWORD limit = std::clamp<DWORD>(m_memory.GetWriteBlockLimit(), 1, 4096);
  DWORD at = first.GetLinear();
  if (count > limit) {
    if (!FlushPending()) return FALSE;
    for (DWORD done = 0; done < count; done += limit)
      if (!WriteBlock(at + done, std::min(limit, count - done), m_aRecord + done)) return FALSE;
    return TRUE;
  }
  DWORD end = m_pPending->start + static_cast<DWORD>(cells.size());
  bool continues = !cells.empty() && end == at && (m_form == Form::RamHex || (m_pPending->start >> 16) == (at >> 16));
  if (!continues || cells.size() + count > limit) {
    if (!FlushPending()) return FALSE;
    m_pPending->start = at;
  }
  cells.insert(cells.end(), m_aRecord, m_aRecord + count);
  return TRUE;
}

BOOL CDataImageLoader::FlushPending() {
  std::vector<CCodeByteCell>& cells = m_pPending->cells;
  if (cells.empty()) return TRUE;
  BOOL written = WriteBlock(m_pPending->start, static_cast<DWORD>(cells.size()), cells.data());
  cells.clear();
  return written;
}

BOOL CDataImageLoader::WriteBlock(DWORD first, DWORD count, const CCodeByteCell* cells) {
  // Each memory takes a block within one segment.
  for (DWORD done = 0; done < count;) {
    DWORD at = first + done, piece = std::min(count - done, 0x10000 - (at & 0xFFFF));
    WORD status = 0;
    if (m_form == Form::Fpga)
      status = m_memory.WriteFpgaCells(CDataAddress(at), piece, cells + done);
    else if (at < 0x10000)
      status = m_memory.WriteDataCells(CDataAddress(at), piece, cells + done);
    else if (m_form == Form::Icd)
      status = m_memory.WriteIcdCells(CGeneralAddress(at), piece, cells + done);
    else
      status = m_memory.WriteGeneralCells(CGeneralAddress(at), piece, cells + done);
    if (status != 0) return FALSE;
    done += piece;
  }
  return TRUE;
}
