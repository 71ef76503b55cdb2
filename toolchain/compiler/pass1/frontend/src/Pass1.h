// One run of the first pass: every table the modules of Yelta share, gathered in one object
// that is made fresh for each run, so that a run (or a test) never sees another's state.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "CallTree.h"
#include "Declarations.h"
#include "Diag.h"
#include "Directives.h"
#include "FlowFacts.h"
#include "Functions.h"
#include "IntermediateWriter.h"
#include "Lex.h"
#include "Listout.h"
#include "Macros.h"
#include "Options.h"
#include "Outputs.h"
#include "ParameterLists.h"
#include "Parser.h"
#include "Pools.h"
#include "Pragma.h"
#include "Preprocess.h"
#include "SegmentPragmas.h"
#include "Semantics.h"
#include "SourceReader.h"
#include "Structures.h"
#include "SymbolTable.h"

namespace yelta {

// The current source argument and its parts.
struct SourceFileName {
  std::string path;       // as given: the name diagnostics print
  std::string folder;     // up to its last separator
  std::string base;       // the name without folder and extension
  std::string extension;  // with its dot
};

struct Pass1 {
  Pass1() : pools(*this), reader(*this) {}
  OptionState options;
  DiagState diag;
  PoolState pools;
  OptimiserState optimiser{pools.memory};
  ReaderState reader;
  ListState list;
  OutputState outputs;
  PreprocessedState preprocessed;
  CallTreeState call_tree;
  MacroState macros;
  LexState lex;
  PreprocessorState pp;
  SemanticState semantics;
  PragmaState pragma;
  SegmentState segments;
  SymbolTableState symbols;
  DeclState decl;
  StructState structs;
  ParameterListState parameter_lists;
  FunctionState functions;
  ParserState parser;
  WriterState writer;
  SourceFileName source;
  std::tm stamp{};                        // taken once per source file
  std::vector<std::string> source_names;  // every source file of the run, in order
  std::vector<std::string> input_files;   // every file the run has read: response files, sources, includes
};

}  // namespace yelta
