#include "Harness.h"

#include <cstdio>
#include <sstream>

namespace runtime_test {

namespace {

constexpr uint16_t kStackTop = 0xF000;
constexpr uint16_t kResults = 0x8000;
constexpr int kRecordSize = 32;
const char* const kChip = "M620";

int registerNumber(const std::string& name) { return std::stoi(name.substr(name[0] == 'e' ? 2 : 1)); }

std::string hexByte(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0%02XH", value & 0xFF);
  return text;
}

std::string at(int k, int offset) { return "RESULTS+" + std::to_string(k * kRecordSize + offset); }

bool isCompare(const Routine& r) { return r.name == "fcmp" || r.name == "dcmp"; }

// The stack operands, pushed first operand first, each built in r0-r7.
void pushOperands(std::ostringstream& a, const Routine& routine, const Case& c) {
  for (std::size_t i = 0; i < routine.in.size(); ++i) {
    if (routine.in[i].kind != Place::Stack) continue;
    const Bytes& bytes = c.operands[i];
    for (std::size_t b = 0; b < bytes.size(); ++b) a << "\tMOV R" << b << ", #" << hexByte(bytes[b]) << "\n";
    a << "\tPUSH " << (bytes.size() == 8 ? "QR0" : "XR0") << "\n";
  }
}

void setRegisters(std::ostringstream& a, const Routine& routine, const Case& c, int k) {
  a << "\tMOV R0, #" << hexByte(dsrPattern(k)) << "\n\tST R0, DSR\n";
  a << "\tLEA " << eaPattern(k) << "\n";
  std::array<int, 16> value;
  for (int r = 0; r < 16; ++r) value[r] = registerPattern(r, k);
  for (std::size_t i = 0; i < routine.in.size(); ++i) {
    if (routine.in[i].kind != Place::Register) continue;
    const int first = registerNumber(routine.in[i].text);
    for (std::size_t b = 0; b < c.operands[i].size(); ++b) value[first + b] = c.operands[i][b];
  }
  for (int r = 0; r < 16; ++r) a << "\tMOV R" << r << ", #" << hexByte(value[r]) << "\n";
  if (c.control) a << "\tMOV PSW, #" << hexByte(c.control) << "\n";
}

void recordState(std::ostringstream& a, int k) {
  a << "\tPUSH EA\n";
  for (int r = 0; r < 16; r += 2) a << "\tST ER" << r << ", " << at(k, r) << "\n";
  a << "\tMOV R0, PSW\n\tST R0, " << at(k, 19) << "\n";
  a << "\tPOP ER0\n\tST ER0, " << at(k, 16) << "\n";
  a << "\tL R0, DSR\n\tST R0, " << at(k, 18) << "\n";
  a << "\tMOV ER0, SP\n\tST ER0, " << at(k, 20) << "\n";
  a << "\tMOV PSW, #0\n\tMOV R0, #0\n\tST R0, DSR\n";
}

// The caller's steps; a stack result is then popped and kept.
void callerSteps(std::ostringstream& a, const Routine& routine, const Variant& variant, int k) {
  bool popped = false;
  for (const std::string& step : routine.caller) {
    const int bytes = std::stoi(step.substr(3));
    if (step.rfind("add", 0) == 0) {
      a << "\tADD SP, #" << bytes << "\n";
    } else {
      a << "\tPOP " << (bytes == 8 ? "QR0" : "XR0") << "\n";
      popped = true;
    }
  }
  if (routine.out.kind != Place::Stack) return;
  const int size = placeSize(routine.out, variant);
  if (!popped) a << "\tPOP " << (size == 8 ? "QR0" : "XR0") << "\n";
  a << "\tLEA OFFSET " << at(k, 24) << "\n\tST " << (size == 8 ? "QR0" : "XR0") << ", [EA]\n";
}

// After "mov psw, r0" each branch in turn; a taken one sets its bit in r3:r2. Labels
// "T<case>_<branch>" (taken) and "N<case>_<branch>" (next).
void branchMask(std::ostringstream& a, int k) {
  static const char* const branches[] = {"BLT", "BLE", "BGT", "BGE", "BEQ", "BNE", "BLTS", "BLES", "BGTS", "BGES"};
  a << "\tL R0, " << at(k, 0) << "\n\tMOV ER2, #0\n";
  for (int b = 0; b < 10; ++b) {
    a << "\tMOV PSW, R0\n\t" << branches[b] << " T" << k << "_" << b << "\n\tBAL N" << k << "_" << b << "\n";
    a << "T" << k << "_" << b << ":\tOR R" << (b < 8 ? 2 : 3) << ", #" << hexByte(1u << (b % 8)) << "\n";
    a << "N" << k << "_" << b << ":\n";
  }
  a << "\tMOV PSW, #0\n\tST ER2, " << at(k, 24) << "\n";
}

// One case: case k of its routine (for the patterns), record number g of the program.
void emitCase(std::ostringstream& a, const Routine& routine, const Case& c, const Variant& variant, int k, int g) {
  a << "; " << routine.name << " case " << k << "\n";
  pushOperands(a, routine, c);
  setRegisters(a, routine, c, k);
  a << "\tBL " << variant.routineName(routine.name) << "\n";
  recordState(a, g);
  callerSteps(a, routine, variant, g);
  if (isCompare(routine)) branchMask(a, g);
  a << "\tMOV R0, #" << hexByte(kStackTop) << "\n\tMOV R1, #" << hexByte(kStackTop >> 8) << "\n\tMOV SP, ER0\n";
}

std::string program(const std::vector<Group>& groups, const Variant& variant, std::size_t records) {
  std::ostringstream a;
  a << "\tTYPE (" << kChip << ")\n\tMODEL " << (variant.large() ? "LARGE" : "SMALL") << ", NEAR\n";
  a << (variant.noRomWindow() ? "\tNOROMWIN\n" : "\tROMWINDOW 0, 6FFFH\n");
  for (const Group& group : groups) a << "\tEXTRN CODE : " << variant.routineName(group.routine->name) << "\n";
  a << "\tPUBLIC RESULTS\n\tPUBLIC DONE\n";
  a << "\tDSEG AT " << kResults << "\nRESULTS:\tDS " << records * kRecordSize << "\n";
  a << "\tCSEG AT 0\n\tDW " << kStackTop << ", BEGIN\n";
  // The large model's test code lies in code segment 1, so that every call and return
  // crosses segments.
  if (variant.large()) a << "BEGIN:\tB TESTS\n\tCSEG #1 AT 0\nTESTS:\n";
  else a << "BEGIN:\n";
  int g = 0;
  for (const Group& group : groups)
    for (std::size_t k = 0; k < group.cases.size(); ++k, ++g)
      emitCase(a, *group.routine, group.cases[k], variant, static_cast<int>(k), g);
  a << "DONE:\tBAL $\n\tEND\n";
  return a.str();
}

Record parseRecord(const std::string& hex, std::size_t k, int resultSize) {
  auto byte = [&](std::size_t offset) {
    return static_cast<uint8_t>(std::stoul(hex.substr(2 * (k * kRecordSize + offset), 2), nullptr, 16));
  };
  Record r;
  for (int i = 0; i < 16; ++i) r.r[i] = byte(i);
  r.ea = static_cast<uint16_t>(byte(16) | byte(17) << 8);
  r.dsr = byte(18);
  r.psw = byte(19);
  r.sp = static_cast<uint16_t>(byte(20) | byte(21) << 8);
  for (int i = 0; i < resultSize; ++i) r.result.push_back(byte(24 + i));
  r.branches = static_cast<uint16_t>(byte(24) | byte(25) << 8);
  return r;
}

}  // namespace

uint8_t registerPattern(int reg, int k) { return static_cast<uint8_t>(0x3B + 0x45 * reg + 7 * k); }
uint16_t eaPattern(int k) { return static_cast<uint16_t>(0x1357 + 2 * k); }
uint8_t dsrPattern(int k) { return static_cast<uint8_t>(1 + k % 5); }

int placeSize(const Place& place, const Variant& variant) {
  if (place.kind == Place::Stack) return place.size ? place.size : (variant.large() ? 4 : 2);
  if (place.kind == Place::Register) return place.text[0] == 'e' ? 2 : 1;
  return 0;
}

uint16_t callSp(const Routine& routine, const Variant& variant) {
  int pushed = 0;
  for (const Place& p : routine.in)
    if (p.kind == Place::Stack) pushed += placeSize(p, variant);
  return static_cast<uint16_t>(kStackTop - pushed);
}

std::string runGroups(const std::vector<Group>& groups, const Variant& variant,
                      std::vector<std::vector<Record>>& records) {
  std::size_t count = 0;
  for (const Group& group : groups) count += group.cases.size();
  Workspace w;
  w.write("cases.asm", program(groups, variant, count));
  std::string failure = w.assemble("cases");
  if (failure.empty()) failure = w.link("cases.obj,cases,cases.map,longj5 floatj5 /S;", variant);
  if (failure.empty()) failure = w.convert("cases");
  if (!failure.empty()) return failure;
  const std::size_t bytes = count * kRecordSize;
  const RunOutput out = w.run("cases", kChip,
                              {"--romwin", variant.noRomWindow() ? "none" : "0,0x6FFF", "--model",
                               variant.large() ? "large" : "small", "--limit", "50000000", "--stop", "DONE",
                               "--print", "RESULTS:" + std::to_string(bytes)});
  const auto stop = out.values.find("stop");
  const auto dump = out.values.find("RESULTS");
  if (stop == out.values.end() || stop->second != "symbol DONE" || dump == out.values.end() ||
      dump->second.size() != 2 * bytes)
    return "the program did not reach DONE:\n" + out.text;
  records.clear();
  std::size_t g = 0;
  for (const Group& group : groups) {
    const Routine& routine = *group.routine;
    const int resultSize = routine.out.kind == Place::Register ? 0 : placeSize(routine.out, variant);
    records.emplace_back();
    for (std::size_t k = 0; k < group.cases.size(); ++k) records.back().push_back(parseRecord(dump->second, g++, resultSize));
  }
  return "";
}

}  // namespace runtime_test
