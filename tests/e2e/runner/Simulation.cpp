// The run is deterministic however late the polls come, but for one figure of a run that
// meets the default limit (a fault): every stop is a break the core itself takes, at a
// limit given by --limit a trace-count break over every cycle; the polls check the limit
// too and stop the run somewhat past it (the break makes a run about a third slower, so
// only a given limit has it). A break taken beyond the limit counts as the limit's.
#include "Simulation.h"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "SivroLibrary.h"

namespace j5run {

namespace {

constexpr uint16_t kBalSelf = 0xCEFF;  // BAL $
constexpr uint32_t kBreakInstruction = 0x004;
constexpr uint32_t kTraceCountBreak = 0x100;
constexpr uint16_t kBreakOnTraceCount = 0x02;

std::string hex(uint64_t value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// The addresses of "BAL $" and of a far "B" to its own address in the code ranges.
std::vector<uint32_t> selfBranches(SivroLibrary& s, const MapFile& map) {
  std::vector<uint32_t> found;
  for (const CodeRange& range : map.code) {
    std::vector<uint8_t> code(range.last - range.first + 1 + 2);
    if (s.ReadCodeMemory(range.first, static_cast<uint32_t>(code.size()), code.data()) != 0) continue;
    for (uint32_t at = range.first & ~1u; at + 1 <= range.last; at += 2) {
      const std::size_t i = at - range.first;
      const uint16_t word = static_cast<uint16_t>(code[i] | code[i + 1] << 8);
      const uint16_t next = static_cast<uint16_t>(code[i + 2] | code[i + 3] << 8);
      const bool farSelf = (word & 0xF0FF) == 0xF000 && (word >> 8 & 0xF) == (at >> 16) && next == (at & 0xFFFF);
      if (word == kBalSelf || farSelf) found.push_back(at);
    }
  }
  return found;
}

bool setUp(SivroLibrary& s, const Options& o, std::ostream& out) {
  const uint32_t first[] = {0}, segment0[] = {0xFFFF}, general[] = {0xFFFFF};
  const uint32_t generalFirst[] = {0x10000};
  const uint8_t attribute[] = {1};
  struct Step {
    const char* what;
    int32_t result;
  } steps[] = {
      {"SetMemoryModel", s.SetMemoryModel(o.large ? 1 : 0)},
      {"SetMappingMIO", s.SetMappingMIO(1, first, segment0, attribute)},
      {"SetMappingPIO", s.SetMappingPIO(1, first, segment0, attribute)},
      {"SetMappingGIO", o.large ? s.SetMappingGIO(1, generalFirst, general, attribute) : 0},
      {"SetRomWindowSize", s.SetRomWindowSize(o.romWindow ? o.romFirst : 0, o.romWindow ? o.romLast : 0)},
      {"LoadHexFile", s.LoadHexFile(o.hexFile.c_str())},
      {"SimReset", s.SimReset()},
  };
  for (const Step& step : steps)
    if (step.result != 0) {
      out << "error=" << step.what << " returned " << step.result << "\n";
      return false;
    }
  // The engine's fill ends before its end address; the option names the last byte.
  for (const Fill& fill : o.fills)
    if (s.FillMemoryJ5(sim::kSpaceData, fill.first, fill.last + 1, 1, fill.value) != 0) {
      out << "error=FillMemoryJ5 refused " << hex(fill.first, 4) << "," << hex(fill.last, 4) << "\n";
      return false;
    }
  return true;
}

struct Stop {
  std::string reason;
  uint32_t pc = 0;
  int64_t cycles = 0;
};

uint32_t programCounter(SivroLibrary& s, bool large) {
  uint32_t pc = 0, csr = 0;
  s.ReadReg(sim::kRegPC, &pc);
  if (large) s.ReadReg(sim::kRegCSR, &csr);
  return csr << 16 | pc;
}

// Runs until a break, polling the cycle counter against the limit.
Stop run(SivroLibrary& s, const Options& o, const std::map<uint32_t, std::string>& stops) {
  Stop stop;
  uint8_t overflow = 0;
  if (s.SimStart_Break(BRKPARAM{}) != 0) {
    stop.reason = "error";
    return stop;
  }
  bool limited = false;
  for (;;) {
    uint8_t hit = 0;
    uint32_t firstAddress = 0, second = 0, status = 0;
    uint16_t passes = 0, dataPasses = 0;
    const int32_t state = s.CheckBreakGo(&hit, &firstAddress, &second, &status, &passes, &dataPasses);
    if (hit) {
      s.GetCycleCounter(&stop.cycles, &overflow);
      stop.pc = programCounter(s, o.large);
      // A stop beyond the limit counts as the limit's, however late the poll saw it.
      if (limited || (status & kTraceCountBreak) || static_cast<uint64_t>(stop.cycles) > o.cycleLimit)
        stop.reason = "cycle-limit";
      else if (!(status & kBreakInstruction)) stop.reason = "break " + hex(status, 3);
      else if (auto it = stops.find(stop.pc); it != stops.end()) stop.reason = it->second;
      else stop.reason = "break " + hex(status, 3);
      return stop;
    }
    if (state == 1) {  // halted or stopped: nothing more happens
      s.SimStop();
      s.GetCycleCounter(&stop.cycles, &overflow);
      stop.pc = programCounter(s, o.large);
      stop.reason = "standby";
      return stop;
    }
    int64_t cycles = 0;
    s.GetCycleCounter(&cycles, &overflow);
    if (!limited && static_cast<uint64_t>(cycles) >= o.cycleLimit) {
      limited = true;
      s.SimStop();
    }
    // Each poll takes the simulator's lock, which the run thread gives way to: poll seldom.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string valueText(const std::vector<uint8_t>& bytes) {
  if (bytes.size() <= 8) {
    uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return hex(value, static_cast<int>(2 * bytes.size()));
  }
  std::string text;
  char pair[3];
  for (uint8_t byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", byte);
    text += pair;
  }
  return text;
}

// fp is er14; the frame lies in segment 0 whatever the model.
void printFrame(SivroLibrary& s, const Options& o, std::ostream& out) {
  uint32_t low = 0, high = 0;
  if (!o.framePrints.empty() && (s.ReadReg(sim::kRegR0 + 14, &low) != 0 || s.ReadReg(sim::kRegR0 + 15, &high) != 0)) {
    out << "error=cannot read fp\n";
    return;
  }
  const uint32_t fp = (high & 0xFF) << 8 | (low & 0xFF);
  for (const FrameRequest& request : o.framePrints) {
    const int64_t at = static_cast<int64_t>(fp) + request.offset;
    std::vector<uint8_t> bytes(request.size);
    const bool inside = at >= 0 && at + request.size <= 0x10000;
    const bool read = inside && s.ReadDataMemory(static_cast<uint32_t>(at), request.size, bytes.data()) == 0;
    out << "fp" << (request.offset < 0 ? "-" : "+") << std::abs(request.offset) << "="
        << (read ? valueText(bytes) : "?") << "\n";
  }
}

}  // namespace

int runProgram(const Options& o, const MapFile& map, std::ostream& out) {
  SivroLibrary s;
  if (!s.load()) {
    out << "error=libSivro.so did not bind: " << s.library.error() << "\n";
    return 2;
  }
  if (!setUp(s, o, out)) return 2;
  std::map<uint32_t, std::string> stops;
  for (uint32_t at : selfBranches(s, map)) stops[at] = "self-branch";
  for (const std::string& name : o.stops) {
    auto it = map.publics.find(name);
    if (it == map.publics.end()) {
      out << "error=no public symbol " << name << " in the map\n";
      return 2;
    }
    stops[it->second.address] = "symbol " + name;
  }
  std::vector<uint32_t> addresses;
  for (const auto& entry : stops) addresses.push_back(entry.first);
  std::vector<uint16_t> saved(addresses.size());
  uint16_t set = 0;
  if (!addresses.empty() &&
      s.SetBreakPoint(static_cast<uint16_t>(addresses.size()), addresses.data(), &set, saved.data()) != 0) {
    out << "error=SetBreakPoint refused\n";
    return 2;
  }
  uint16_t condition = 0;
  if (o.limitGiven && o.cycleLimit <= UINT32_MAX &&
      (s.GetBreakCondition(&condition) != 0 || s.SetBreakCondition(condition | kBreakOnTraceCount) != 0 ||
       s.SetTraceCountBP(static_cast<uint32_t>(o.cycleLimit)) != 0)) {
    out << "error=the cycle limit's break was refused\n";
    return 2;
  }
  if (!o.logFile.empty() && s.LogStart2(o.logFile.c_str()) != 0) {
    out << "error=cannot write the cycle log " << o.logFile << "\n";
    return 2;
  }
  const Stop stop = run(s, o, stops);
  if (!o.logFile.empty()) s.LogStop();
  out << "stop=" << stop.reason << "\npc=" << hex(stop.pc, 5) << "\ncycles=" << stop.cycles << "\n";
  for (const Request& request : o.prints) {
    auto it = map.publics.find(request.name);
    if (it == map.publics.end()) {
      out << request.name << "=?\n";
      continue;
    }
    std::vector<uint8_t> bytes(request.size);
    const bool code = it->second.type == "CODE";
    const int32_t read = code ? s.ReadCodeMemory(it->second.address, request.size, bytes.data())
                              : s.ReadDataMemory(it->second.address, request.size, bytes.data());
    out << request.name << "=" << (read == 0 ? valueText(bytes) : "?") << "\n";
  }
  printFrame(s, o, out);
  return 0;
}

}  // namespace j5run
