/*
 * Walks the bytes of a project file record by record and builds a PidImage from them. nextRecord()
 * checks the frame, has decode() read the fields into m_pending, verifies the checksum and only
 * then lets commit() change the image. Set records depend on earlier ones: a begin record opens a
 * set through m_ccQez or m_target, and the header's version is handed to the reader of later
 * records. A refusal, or a header check that says no, changes m_result and so ends the walk.
 * FrameRecord() builds the same frame for the writing side.
 */
#include "PidParser.h"

#include "platform/Text.h"

namespace ostra::pid {

namespace {

// One type byte and a two-byte length, low byte first. The checksum is not counted here: it is the
// last byte that the length covers.
constexpr std::size_t kFrameBytes = 3;

bool isCountedList(int type) {
  return type == kSourceFiles || type == kLibraryFiles || type == kOtherFiles || type == kEditorWindows;
}

// The walk over the records with the state that set records depend on.
class Parser {
 public:
  Parser(const std::vector<std::uint8_t>& bytes, PidImage& image, const HeaderCheck& check, std::string* dump)
      : m_bytes(bytes), m_image(image), m_check(check), m_dump(dump) {}

  PidParseResult run() {
    while (m_at < m_bytes.size() && m_result.status == PidParseResult::Complete) nextRecord();
    return m_result;
  }

 private:
  void nextRecord() {
    std::size_t offset = m_at;
    int type = m_bytes[offset];
    if (m_bytes.size() - offset < kFrameBytes) return refuse(type, offset, "the file ends inside the record");
    std::size_t length = m_bytes[offset + 1] | static_cast<std::size_t>(m_bytes[offset + 2]) << 8;
    // Must come before length - 1 is used below, which for a zero length would wrap to the value
    // of kFailed.
    if (length == 0) return refuse(type, offset, "the record has no checksum byte");
    const std::uint8_t* payload = m_bytes.data() + offset + kFrameBytes;
    std::size_t room = m_bytes.size() - offset - kFrameBytes;
    if (length > room) return refuse(type, offset, "the file ends inside the record");
    if (m_dump) *m_dump += platform::format("record %d %s at offset %zu, length %zu\n", type, RecordName(type), offset, length);

    std::string failure, fieldDump;
    std::size_t fields = decode(type, payload, payload + length - 1, failure, fieldDump);
    // Example: 70,000 field bytes and a checksum make 70,001, stored as 4,465. The first reading,
    // bounded to 4,464 bytes, does not come out even, so the list is read again with the rest of
    // the file as its bound. It takes 70,000 bytes, and 70,001 - 4,465 is 65,536, so that length
    // is adopted. If the second reading does not qualify, fields keeps its mismatch and the record
    // is refused below, so the m_pending it left is not committed.
    if (fields != length - 1 && isCountedList(type) && room > length) {
      // The 16-bit length may have lost whole multiples of 65,536: the fields tell.
      std::string ignored, wideDump;
      std::size_t wide = decode(type, payload, payload + room - 1, ignored, wideDump);
      if (wide != kFailed && wide + 1 > length && (wide + 1 - length) % 0x10000 == 0) {
        fields = wide, length = wide + 1;
        fieldDump = wideDump;
      }
    }
    if (m_dump) *m_dump += fieldDump;
    if (fields == kFailed && m_outsideSet) {
      bool ccQez = type >= kCcQezGeneral && type <= kCcQezMacros;
      return refuse(type, offset, "outside its option set", ccQez ? 1027 : 1028);
    }
    if (fields == kFailed) return refuse(type, offset, failure);
    if (fields != length - 1)
      return refuse(type, offset, platform::format("%zu bytes after the fields are left unread", length - 1 - fields));
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < length; ++i) sum = static_cast<std::uint8_t>(sum + payload[i]);
    if (sum != 0) return refuse(type, offset, "the checksum does not match");
    // m_at moves before commit(), which may still refuse a set name or stop at a header; the walk
    // then ends through m_result, not through m_at.
    m_at = offset + kFrameBytes + length;
    commit(type, offset);
  }

  static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

  // Reads the fields of one record into the pending parts; the bytes the fields took, or
  // kFailed with the reason. Nothing reaches the image before commit().
  std::size_t decode(int type, const std::uint8_t* begin, const std::uint8_t* end, std::string& failure,
                     std::string& dump) {
    m_pending = Pending{};
    m_outsideSet = false;
    PidReader r(begin, end, m_version, m_dump ? &dump : nullptr);
    switch (type) {
      case kHeader: headerRecord(r, m_pending.header); break;
      case kCcQezBegin: case kCcQezEnd: case kTargetBegin: case kTargetEnd: setNameRecord(r, m_pending.name); break;
      case kCcQezGeneral: case kCcQezDirectories: case kCcQezOptimisation: case kCcQezCodeGeneration:
      case kCcQezWarnings: case kCcQezListing: case kCcQezMemory: case kCcQezMacros:
        if (!m_ccQez) return m_outsideSet = true, kFailed;
        // Works on a copy of the open set: values from earlier records stay, this record's fields
        // go over them, and a failed read leaves the set in the image as it was.
        m_pending.ccQez = *m_ccQez;
        ccQezRecord(r, type, m_pending.ccQez);
        break;
      case kTargetGeneral: case kTargetMemory: case kTargetSegments:
        if (!m_target) return m_outsideSet = true, kFailed;
        m_pending.target = *m_target;
        targetRecord(r, type, m_pending.target);
        break;
      case kSourceFiles: sourceFilesRecord(r, m_pending.sources); break;
      case kLibraryFiles: libraryFilesRecord(r, m_pending.libraries); break;
      case kOtherFiles: otherFilesRecord(r, m_pending.others); break;
      case kEditorWindows: editorWindowsRecord(r, m_pending.windows); break;
      default:
        // Skipped by its length, which a record of any type carries.
        return static_cast<std::size_t>(end - begin);
    }
    if (!r.ok()) {
      failure = platform::format("%s (byte %zu of the record)", r.failure().c_str(), r.failureOffset() + kFrameBytes);
      return kFailed;
    }
    return r.consumed();
  }

  void ccQezRecord(PidReader& r, int type, projectCcQezOption& s) {
    switch (type) {
      case kCcQezGeneral: ccQezGeneralRecord(r, s); break;
      case kCcQezDirectories: ccQezDirectoriesRecord(r, s); break;
      case kCcQezOptimisation: ccQezOptimisationRecord(r, s); break;
      case kCcQezCodeGeneration: ccQezCodeGenerationRecord(r, s); break;
      case kCcQezWarnings: ccQezWarningsRecord(r, s); break;
      case kCcQezListing: ccQezListingRecord(r, s); break;
      case kCcQezMemory: ccQezMemoryRecord(r, s); break;
      default: ccQezMacrosRecord(r, s); break;
    }
  }

  void targetRecord(PidReader& r, int type, projectTargetOption& t) {
    switch (type) {
      // Here m_pending.name receives the project set name, not the name of the target set as in
      // begin and end records.
      case kTargetGeneral: targetGeneralRecord(r, t, m_pending.name, m_pending.projectSetPresent); break;
      case kTargetMemory: targetMemoryRecord(r, t); break;
      default: targetSegmentsRecord(r, t); break;
    }
  }

  // Applies a record that parsed whole to the image.
  void commit(int type, std::size_t offset) {
    switch (type) {
      case kHeader:
        // Checked first, so that a header with an unusable name changes neither the version nor
        // the image.
        if (!usableName(type, offset, m_pending.header.targetSetName)) return;
        m_version = m_pending.header.version;
        // Stored before the check is asked, so the caller still finds the header in the image
        // after Stopped.
        m_image.header = m_pending.header;
        if (m_check && !m_check(m_pending.header)) m_result.status = PidParseResult::Stopped;
        break;
      case kCcQezBegin:
        // The pointer into the image's store marks the set as open. Without it decode() refuses
        // the set's records, so they must stand between a begin and an end.
        if (usableName(type, offset, m_pending.name)) m_ccQez = &m_image.ccQezSets.Add(m_pending.name, projectCcQezOption{});
        break;
      case kTargetBegin:
        if (usableName(type, offset, m_pending.name)) m_target = &m_image.targetSets.Add(m_pending.name, projectTargetOption{});
        break;
      case kCcQezEnd: m_ccQez = nullptr; break;
      case kTargetEnd: m_target = nullptr; break;
      case kSourceFiles:
        for (PidSource& s : m_pending.sources) {
          if (!usableName(type, offset, s.setName)) return;
          // Sources from a file of version 0x0104 or older keep their include entries, but the
          // flag tells the reader not to link them; from 0x0105 on they are linked.
          s.linkIncludes = m_version > 0x0104;
          m_image.sources.push_back(s);
        }
        break;
      case kLibraryFiles: m_image.libraries.insert(m_image.libraries.end(), m_pending.libraries.begin(), m_pending.libraries.end()); break;
      case kOtherFiles: m_image.others.insert(m_image.others.end(), m_pending.others.begin(), m_pending.others.end()); break;
      case kEditorWindows: m_image.windows.insert(m_image.windows.end(), m_pending.windows.begin(), m_pending.windows.end()); break;
      case kTargetGeneral:
        if (m_pending.projectSetPresent) {
          if (!usableName(type, offset, m_pending.name)) return;
          m_image.projectSetName = m_pending.name;
        }
        *m_target = m_pending.target;
        break;
      default:
        // The range test needs the type numbers from kCcQezGeneral to kCcQezMacros to belong to
        // compile set records only. The pointers are not null here, as decode() refuses these
        // types when no set is open.
        if (type >= kCcQezGeneral && type <= kCcQezMacros) *m_ccQez = m_pending.ccQez;
        if (type == kTargetMemory || type == kTargetSegments) *m_target = m_pending.target;
        break;
    }
  }

  bool usableName(int type, std::size_t offset, const CString& name) {
    if (IsUsableSetName(name.str())) return true;
    refuse(type, offset, platform::format("\"%s\" cannot name an option set", name.GetString()));
    return false;
  }

  void refuse(int type, std::size_t offset, const std::string& what, int messageId = 8511) {
    m_result.status = PidParseResult::Refused;
    m_result.messageId = messageId;
    m_result.detail = platform::format("Record %d (%s) at offset %zu: %s", type, RecordName(type), offset, what.c_str());
    if (m_dump) *m_dump += m_result.detail + "\n";
  }

  struct Pending {
    PidHeader header;
    CString name;
    bool projectSetPresent = false;
    projectCcQezOption ccQez;
    projectTargetOption target;
    std::vector<PidSource> sources;
    std::vector<PidLibrary> libraries;
    std::vector<CString> others;
    std::vector<PidWindow> windows;
  };

  const std::vector<std::uint8_t>& m_bytes;
  PidImage& m_image;
  const HeaderCheck& m_check;
  std::string* m_dump;
  std::size_t m_at = 0;
  // Records before any header are read as the current version's.
  std::uint32_t m_version = kFormatVersion;
  projectCcQezOption* m_ccQez = nullptr;
  projectTargetOption* m_target = nullptr;
  Pending m_pending;
  // Tells a set record with no open set from damaged fields, as decode() returns kFailed for both.
  bool m_outsideSet = false;
  PidParseResult m_result;
};

}  // namespace

const char* RecordName(int type) {
  switch (type) {
    case kHeader: return "header";
    case kCcQezBegin: return "begin of compile/assemble set";
    case kCcQezEnd: return "end of compile/assemble set";
    case kCcQezGeneral: return "general";
    case kCcQezDirectories: return "directories";
    case kCcQezOptimisation: return "optimisation";
    case kCcQezCodeGeneration: return "code generation";
    case kCcQezWarnings: return "warnings";
    case kCcQezListing: return "listing";
    case kCcQezMemory: return "memory ranges";
    case kCcQezMacros: return "macros";
    case kTargetBegin: return "begin of target set";
    case kTargetEnd: return "end of target set";
    case kTargetGeneral: return "target general";
    case kTargetMemory: return "target memory";
    case kTargetSegments: return "target segments";
    case kSourceFiles: return "source files";
    case kLibraryFiles: return "library and object files";
    case kOtherFiles: return "other files";
    case kEditorWindows: return "editor windows";
    default: return "unknown";
  }
}

// After Stopped or Refused the image still holds what earlier records brought, so callers must
// look at the status before they use it.
PidParseResult ParsePidFile(const std::vector<std::uint8_t>& bytes, PidImage& image, const HeaderCheck& check,
                            std::string* dump) {
  return Parser(bytes, image, check, dump).run();
}

std::vector<std::uint8_t> FrameRecord(std::uint8_t type, const std::vector<std::uint8_t>& fields) {
  std::size_t length = fields.size() + 1;
  // The length includes the checksum, so a record takes at most 65,534 field bytes. A framed
  // record has at least four bytes, so an empty vector can stand for "too large".
  if (length > 0xFFFF) return {};
  std::vector<std::uint8_t> record{type, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8)};
  std::uint8_t sum = 0;
  for (std::uint8_t b : fields) sum = static_cast<std::uint8_t>(sum + b);
  record.insert(record.end(), fields.begin(), fields.end());
  // Makes fields and checksum add up to zero modulo 256: fields 0x10 and 0x20 sum to 0x30, the
  // checksum is 0xD0, and together they give 0x100.
  record.push_back(static_cast<std::uint8_t>(-sum));
  return record;
}

}  // namespace ostra::pid
