/*
 * Renders the bytes of a project file as text, one line per record, without applying anything to
 * the debugger. DumpProjectFile walks the records, checks each length and checksum, and passes the
 * body to Fields, which picks the decoder by record type. The header record fills in the version
 * that the decoders of later records depend on. A body that cannot be decoded is shown as raw
 * bytes and the walk continues; only an impossible length ends it early.
 */
#include "project/ProjectDump.h"

#include <cstdio>
#include <sstream>

#include "project/ProjectHeader.h"
#include "project/ProjectPlacements.h"
#include "project/ProjectSettings.h"
#include "project/ProjectTargetRecords.h"
#include "shell/ProjectRecord.h"

namespace project {

namespace {

std::string Hex(std::span<const BYTE> bytes) {
  std::string out;
  // Holds exactly a space, two hex digits and the terminating zero.
  char buffer[4];
  for (BYTE b : bytes) {
    std::snprintf(buffer, sizeof buffer, " %02X", b);
    out += buffer;
  }
  return out;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string FontText(const LOGFONT& f) {
  // The int{} conversions make the byte fields print as numbers, not as characters. The three
  // style flags run together, so an italic font with lfItalic 1 shows "100".
  std::ostringstream out;
  out << "{" << f.lfHeight << " " << f.lfWidth << " " << f.lfEscapement << " " << f.lfOrientation << " " << f.lfWeight
      << " " << int{f.lfItalic} << int{f.lfUnderline} << int{f.lfStrikeOut} << " cs=" << int{f.lfCharSet}
      << " " << Quoted(f.lfFaceName) << "}";
  return out.str();
}

std::string Damaged(std::size_t offset, const Record& record) {
  return " damaged at offset " + std::to_string(offset) + ":" + Hex(record.body);
}

// Decodes into a fresh ProjectTarget, so the line shows this record alone and nothing gathered
// from earlier ones.
std::string TargetFields(const Record& record, WORD version) {
  ProjectTarget t;
  std::size_t damage = 0;
  if (!DecodeTargetRecord(record, version, t, &damage)) return Damaged(damage, record);
  std::ostringstream out;
  // Stays in force for the whole stream, so the clock fields come out in hex too, without a
  // prefix: 10 prints as "a".
  out << std::hex;
  switch (record.type) {
    case kProgramRecord:
      out << " name=" << Quoted(t.programName) << " path=" << Quoted(t.programPath);
      break;
    case kClockMapRecord: {
      out << " oscillator=" << int{t.oscillator} << " subClock=" << int{t.subClock}
          << " userReset=" << int{t.userReset};
      // Indexed in step with t.maps, so a further map needs a further name here.
      const char* names[] = {"code", "data", "physical"};
      for (std::size_t m = 0; m < t.maps.size(); ++m)
        for (const MapRangeEntry& r : t.maps[m])
          out << " " << names[m] << "=0x" << r.start << "-0x" << r.end << ":0x" << r.attribute;
      break;
    }
    case kBreakpointRecord:
      for (const BreakpointEntry& b : t.breakpoints)
        out << " breakpoint=0x" << b.start << "-0x" << b.end << (b.enabled ? " enabled" : " disabled")
            << (b.hardware ? " hardware" : "");
      break;
    // Fields sends only four record types here, so what remains is the sync-out record. List 0
    // holds the start ranges and any later list the stop ranges.
    default:
      for (std::size_t i = 0; i < t.syncOut.size(); ++i)
        for (const SyncOutEntry& e : t.syncOut[i])
          out << (i == 0 ? " start=0x" : " stop=0x") << e.start << "-0x" << e.end;
  }
  return out.str();
}

// Prints the number of entries in each placement list, not the coordinates; the general list
// appears under "physical".
std::string PlacementFields(const Record& record, WORD version) {
  KeptPlacements k;
  std::size_t damage = 0;
  if (!DecodePlacements(record, version, k, &damage)) return Damaged(damage, record);
  std::ostringstream out;
  out << " source=" << k.sourceList.size() << " dasm=" << k.dasmList.size() << " code=" << k.codeList.size()
      << " data=" << k.dataList.size() << " physical=" << k.generalList.size() << " sfr=" << k.sfrList.size()
      << " trace=" << k.traceList.size() << " realtime=" << k.realtimeList.size() << " register=" << k.registers
      << " watch=" << k.watch << " status=" << k.status << " log=" << k.log << " interrupt=" << k.interrupt;
  return out.str();
}

// The version arrives by value, taken before the header is decoded, so a header record changes the
// version only for the records after it.
std::string Fields(const Record& record, WORD version, ProjectHeader& header) {
  std::ostringstream out;
  if (record.type == kHeaderRecord) {
    RecordBody body(record);
    DecodeHeader(body, header);
    out << " family=" << int{header.family} << " class=" << int{header.targetClass} << " product="
        << Quoted(header.product) << " chip=" << Quoted(header.chip) << " version=0x" << std::hex << header.version;
    return out.str();
  }
  if (record.type == kProgramRecord || record.type == kClockMapRecord || record.type == kBreakpointRecord ||
      record.type == kSyncOutRecord)
    return TargetFields(record, version);
  if (record.type == kClosedPlacementsRecord) return PlacementFields(record, version);
  ProjectSettings s;
  bool mismatch = false;
  std::size_t damage = 0;
  int debugMode = 0;
  // The decoder compares the record's debug mode with the one passed in. A dump has no session to
  // compare with, so the record's own fifth byte is passed, keeping a mode mismatch from hiding
  // the fields. A shorter body gives 0.
  if (record.type == kCommunicationRecord && version >= 0x0105 && !record.body.empty())
    debugMode = record.body.size() > 4 ? record.body[4] : 0;
  if (!DecodeSettingsRecord(record, version, debugMode, s, &mismatch, &damage)) return Damaged(damage, record);
  switch (record.type) {
    case kMainWindowRecord: {
      out << " placement";
      for (LONG* field : PlacementBlockFields(s.mainPlacement)) out << " " << *field;
      break;
    }
    case kCommunicationRecord:
      out << " comMode=" << int{record.body.size() > 0 ? record.body[0] : 0} << " debugMode=" << int{s.debugMode};
      break;
    // The three option words print in hex; std::dec then switches the counts and addresses after
    // them back to decimal.
    case kOptionsRecord:
      out << " resetOptions=0x" << std::hex << s.resetOptions << " loadOptions=0x" << s.loadOptions
          << " saveOptions=0x" << s.saveOptions << std::dec << " historyCount=" << int{s.recentFileCount}
          << " frequency=" << s.simFrequency << " coverage=" << s.coverageStart << "-" << s.coverageEnd;
      if (version >= 0x0210)
        for (const LOGFONT& f : s.fonts) out << " font=" << FontText(f);
      break;
    case kFoldersRecord:
      out << " same=" << s.dirsFollowProject << " project=" << Quoted(s.projectDir) << " program="
          << Quoted(s.programDir) << " ramData=" << Quoted(s.ramDataDir) << " watch=" << Quoted(s.watchDir)
          << " trace=" << Quoted(s.traceDir) << " macro=" << Quoted(s.macroDir);
      for (const std::string& dir : s.sourceDirs) out << " source=" << Quoted(dir);
      break;
    // Record types without a text form of their own are shown as plain bytes.
    default:
      out << Hex(record.body);
  }
  return out.str();
}

}  // namespace

// Until a header record has been met, bodies are decoded with the version of a default
// ProjectHeader.
std::string DumpProjectFile(std::span<const BYTE> file) {
  std::ostringstream out;
  ProjectHeader header;
  std::size_t at = 0;
  while (at < file.size()) {
    const BYTE type = file[at];
    // A record needs at least three bytes, one for the type and two for the length.
    if (file.size() - at < 3) {
      out << "offset " << at << ": type " << int{type} << ": length cut short\n";
      break;
    }
    // The low byte comes first: 2C 01 is 0x012C, a length of 300.
    const std::size_t length = file[at + 1] | file[at + 2] << 8;
    out << "offset " << at << ": type " << int{type} << " length " << length;
    // Zero is refused because the payload includes its checksum byte, and dropping that byte below
    // needs at least one. The subtraction cannot wrap, since three bytes are known to remain.
    if (length == 0 || length > file.size() - at - 3) {
      out << ": runs past the end of the file\n";
      break;
    }
    const std::span<const BYTE> payload = file.subspan(at + 3, length);
    // The checksum byte makes the whole payload add up to 0 modulo 256: for 10 20 it is D0, as
    // 0x10 + 0x20 + 0xD0 = 0x100.
    BYTE sum = 0;
    for (BYTE b : payload) sum = static_cast<BYTE>(sum + b);
    out << (sum == 0 ? " checksum ok:" : " checksum BAD:");
    // The body leaves out the checksum byte. A record with a bad sum is still decoded, so its
    // contents can be inspected.
    const Record record{type, at, std::vector<BYTE>(payload.begin(), payload.end() - 1)};
    out << Fields(record, header.version, header) << "\n";
    at += 3 + length;
  }
  return out.str();
}

}  // namespace project
