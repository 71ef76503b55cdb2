// The source window's Step in and Step over: instruction steps of the target, repeated
// while the program counter stays inside the code of the source line it started on, then
// the new position in every window. Step in goes into called functions, Step over runs
// them whole; where the program counter has no source line one instruction is stepped.
//
// Each instruction step is waited for inside the command: the target is polled every
// 30 ms of the user-interface service's clock, and pending window events are handled
// meanwhile, so that the windows repaint and Force break reaches the main frame. The
// stepping, source-step and can-close flags keep the run commands, a second step and the
// window's close out until the step has ended; Force break ends it through the
// application's forced-stop flag. There is no time limit of its own.
#pragma once

#include <vector>

#include "source/SourceMapping.h"

class CNqBaseApp;
class CSourceView;
class CExecutionCommand;

class CSourceLineStep {
 public:
  static constexpr int kPollMs = 30;

  CSourceLineStep(CSourceView& view, bool over);
  // The whole command; returns at once while the target runs or steps or the
  // application is busy, and without a target.
  void Run();

 private:
  void begin();
  // False for the early end of kind 5 (a step that did not start).
  bool stepLine(DWORD pc);
  // How a range's steps ended: the early end, the end of the command, or the program
  // counter left the range for the later ranges to be tried.
  enum class RangeEnd { Early, Stop, Left };
  RangeEnd stepRange(SourceRange range, DWORD& pc);
  bool stepWithoutLine();
  bool startInstructionStep(DWORD pc);
  CExecutionCommand& stepOver();
  // The breakpoints of a step over a call cleared again once the step has ended.
  void disarm();
  // The line step's wait: events, 30 ms, (Step over: events again), a poll, until the
  // step has ended or the poll failed; true for a failed poll, which ends the command as a
  // break does.
  bool waitLineStep();
  // The single step's wait where no source line is: events, a poll, 30 ms.
  void waitSingleStep();
  enum class Poll { Running, Ended, Failed };
  Poll poll();
  // Force break has stopped the target: the flag is taken.
  bool takeForcedStop();
  bool inLibraryRange(DWORD pc) const;
  bool libraryCallAt(DWORD pc) const;
  DWORD readPc();
  void showPcInDisassembly(DWORD pc);
  void refreshWindows();
  void clearStepState();
  void end();
  void endEarly();

  CSourceView& m_view;
  CNqBaseApp& m_app;
  CExecutionCommand* m_pExec;
  const bool m_bOver;
};
