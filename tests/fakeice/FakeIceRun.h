// The emulator's run control, played from a script: each start (go, go_brk, a step, ...)
// takes the next run of the script, which reports "running" for its number of polls and
// then stops with its break report (program counter, break address, status, detail and
// the remaining pass counts). Without a script a start stops at the first poll with the
// last report. Polls go by count, never by time: a poll is a go_brkchk or stp_brkchk
// request, or a read of the interrupt channel on which kinds 7 and 8 push their report
// (a read while the run still has polls left finds no report).
//
// It also keeps the break-condition word, the external break edges, the cycle counter,
// and what each start and reset sent. The trail notes each break-condition word sent.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "FakeIce.h"

enum FakeRunCode : uint16_t {
  kFakeGo = 0x0100,
  kFakeGoQov = 0x0101,
  kFakeGoQovBrkadr = 0x0102,
  kFakeGoBrk = 0x0110,
  kFakeStpin = 0x0120,
  kFakeStpover = 0x0122,
  kFakeStpinInst = 0x0130,
  kFakeStpoverInst = 0x0132,
  kFakeTerm = 0x0140,
  kFakeStpBrkchk = 0x0152,
  kFakeBrkcondSet = 0x0330,
  kFakeBrkcondGet = 0x0332,
  kFakeReset = 0x0700,
  kFakeCcRd = 0x0C00,
  kFakeCcWr = 0x0C02,
  kFakeXbrkSet = 0x0E10,
  kFakeXbrkGet = 0x0E12,
};

struct FakeBreakReport {
  uint32_t pc = 0;
  uint32_t breakAddress = 0;
  uint32_t breakStatus = 0;
  uint32_t detail = 0;
  uint16_t addressPassLeft = 0;
  uint16_t dataPassLeft1 = 0;
  uint16_t dataPassLeft2 = 0;
};

struct FakeRun {
  int runningPolls = 0;  // polls that report "running" before the stop
  FakeBreakReport stop;
};

struct FakeRunModel {
  std::deque<FakeRun> script;
  bool running = false;
  int pollsLeft = 0;
  FakeBreakReport report;  // the report of the run in progress, or of the last stop
  uint8_t pollState = 1;   // a state byte other than 0 and 1, when set, answers every poll
  std::vector<std::string> starts;  // the start commands heard, in order
  uint16_t breakConditions = 0;
  uint8_t edges[2] = {0, 1};
  uint32_t cycles = 0;
  uint8_t overflow = 0;
  int resets = 0;
  int interruptReads = 0;
  // A step's stop puts the report's program counter into the registers, so that a
  // scripted sequence of steps walks through code.
  bool stepMovesPc = false;
};

FakeCommandTable FakeRunCommands();
