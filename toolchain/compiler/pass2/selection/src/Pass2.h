// One run of the second pass: every table the modules of Yorva share, gathered in one
// object that is made fresh for each run, so that a run (or a test) never sees another's.
#pragma once

#include <string>

#include "DataFlow.h"
#include "Diag.h"
#include "Emission.h"
#include "FrameSlots.h"
#include "FunctionPipeline.h"
#include "LineInput.h"
#include "OperandDescriptors.h"
#include "OperandTrees.h"
#include "Options.h"
#include "Parser.h"
#include "Reader.h"
#include "RegisterArguments.h"
#include "RegisterAssignment.h"
#include "Scanner.h"
#include "SelectionTokens.h"
#include "Tables.h"
#include "TargetInsns.h"
#include "TargetPasses.h"
#include "WriterState.h"

namespace yorva {

// The current intermediate file's name and its parts, from which the writer names its
// outputs.
struct SourceName {
  std::string folder;     // up to its last separator
  std::string base;       // without folder and extension
  std::string extension;  // with its dot
  std::string header;     // the source name for the assembly header
};

struct Pass2 {
  Pass2() : tables(*this), dataflow(tables.memory) {}
  OptionState options;
  DiagState diag;
  TableState tables;
  LineInputState input;
  ScannerState scanner;
  ParserState parser;
  ReaderState reader;
  TreeState trees;
  ArgumentCopyState argument_copies;
  DataFlowState dataflow;
  // Code selection and the target list of the function being compiled.
  DescriptorState descriptors;
  RegisterState registers;
  EmissionState emission;
  SelectionState selection;
  FrameState frame;
  TargetListState target_list;
  FunctionHook function_hook;
  FunctionHook selection_hook;
  // Test hooks: called once a function's variables are allocated; the allocation's
  // interference matrix cannot be made.
  FunctionHook allocation_hook;
  bool interference_matrix_fails = false;
  // Test hook: the reader's tests read line forms that code selection cannot take yet;
  // such a statement is passed over in place of stopping the pass.
  bool unselected_passed_over = false;
  SourceName source;
  WriterState writer;
  TargetPassState target_passes;
};

}  // namespace yorva
