/*
 * Turns the runner's argument words into one Options record, or stops at the first bad word with a
 * message for the caller. A single pass over the words sorts file names from options and hands
 * each option's value to small parsers, which share one number reader and report failure by
 * returning false. The limits checked here are what make the later narrowing casts lossless. File
 * names and the chip are checked last, so a bad option is reported before a missing file.
 */
#include "Options.h"

#include <sstream>

namespace j5run {

namespace {

// Succeeds only if the whole text is used: "0x1F" gives 31, while "12k" stops after two of three
// characters and is refused. A lone "0x" leaves nothing for stoull, whose exception, like the one
// for a number over 64 bits, becomes false.
bool parseNumber(const std::string& text, uint64_t& value) {
  if (text.empty()) return false;
  try {
    std::size_t used = 0;
    const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
    value = std::stoull(hex ? text.substr(2) : text, &used, hex ? 16 : 10);
    return used == text.size() - (hex ? 2 : 0) && used > 0;
  } catch (const std::exception&) {
    return false;
  }
}

// "a,b" or "a,b,c" into numbers.
bool parseList(const std::string& text, std::vector<uint64_t>& values, std::size_t count) {
  std::istringstream in(text);
  values.clear();
  for (std::string part; std::getline(in, part, ',');) {
    uint64_t value = 0;
    // An empty part, as in "1,,3", fails here and is not read as zero.
    if (!parseNumber(part, value)) return false;
    values.push_back(value);
  }
  return values.size() == count;
}

// "WHAT" or "WHAT:SIZE": the size part into `size`.
bool parseSize(const std::string& text, std::string& what, uint32_t& size) {
  // The last colon splits the text. Without one, `size` keeps the value it came with, which is the
  // 1 that both request types start from.
  const std::size_t colon = text.rfind(':');
  what = text.substr(0, colon);
  if (colon == std::string::npos) return !what.empty();
  uint64_t value = 0;
  if (!parseNumber(text.substr(colon + 1), value) || value == 0 || value > 0x10000) return false;
  size = static_cast<uint32_t>(value);
  return !what.empty();
}

bool parseRequest(const std::string& text, Request& request) { return parseSize(text, request.name, request.size); }

// A frame offset within the 64 KB that fp addresses, with an optional sign.
bool parseFrameRequest(const std::string& text, FrameRequest& request) {
  std::string offset;
  if (!parseSize(text, offset, request.size)) return false;
  // parseSize refuses an empty offset, so the first character exists. "-0x10:4" arrives as
  // "-0x10", loses its sign and becomes offset -16 with size 4; a sign alone leaves an empty text,
  // which parseNumber refuses.
  const bool negative = offset[0] == '-';
  if (offset[0] == '-' || offset[0] == '+') offset.erase(0, 1);
  uint64_t magnitude = 0;
  if (!parseNumber(offset, magnitude) || magnitude > 0xFFFF) return false;
  request.offset = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
  return true;
}

}  // namespace

const char* const kUsage =
    "usage: j5run PROGRAM.hex PROGRAM.map --chip FILE.cs8 [--model small|large] [--romwin FIRST,LAST|none]\n"
    "             [--stop NAME] [--limit CYCLES] [--fill FIRST,LAST,BYTE] [--print NAME[:SIZE]] [--frame OFFSET[:SIZE]]"
    " [--log FILE]";

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word.rfind("--", 0) != 0) {
      files.push_back(word);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = word + " needs a value";
      return false;
    }
    // The next word is the value whatever it begins with, which lets "--frame -4" through.
    const std::string& value = args[++i];
    std::vector<uint64_t> numbers;
    bool ok = true;
    if (word == "--chip") {
      o.chipFile = value;
    } else if (word == "--model") {
      ok = value == "small" || value == "large";
      o.large = value == "large";
    } else if (word == "--romwin") {
      // "none" skips the list and leaves no window; otherwise both ends must lie in order within
      // 64 KB.
      o.romWindow = value != "none";
      ok = !o.romWindow || (parseList(value, numbers, 2) && numbers[0] <= numbers[1] && numbers[1] <= 0xFFFF);
      if (ok && o.romWindow) {
        o.romFirst = static_cast<uint32_t>(numbers[0]);
        o.romLast = static_cast<uint32_t>(numbers[1]);
      }
    } else if (word == "--stop") {
      o.stops.push_back(value);
    } else if (word == "--limit") {
      ok = parseNumber(value, o.cycleLimit) && o.cycleLimit > 0;
      o.limitGiven = true;
    } else if (word == "--fill") {
      // The last address may be at most 0xFFFFFF, so the exclusive end that setUp forms by adding
      // 1 still fits in 32 bits.
      ok = parseList(value, numbers, 3) && numbers[0] <= numbers[1] && numbers[1] <= 0xFFFFFF && numbers[2] <= 0xFF;
      if (ok) o.fills.push_back({static_cast<uint32_t>(numbers[0]), static_cast<uint32_t>(numbers[1]),
                                 static_cast<uint8_t>(numbers[2])});
    } else if (word == "--log") {
      o.logFile = value;
    } else if (word == "--print") {
      Request request;
      ok = parseRequest(value, request);
      o.prints.push_back(request);
    } else if (word == "--frame") {
      FrameRequest request;
      ok = parseFrameRequest(value, request);
      o.framePrints.push_back(request);
    } else {
      error = "unknown option " + word;
      return false;
    }
    if (!ok) {
      error = "bad value for " + word + ": " + value;
      return false;
    }
  }
  if (files.size() != 2 || o.chipFile.empty()) {
    error = kUsage;
    return false;
  }
  o.hexFile = files[0];
  o.mapFile = files[1];
  return true;
}

}  // namespace j5run
