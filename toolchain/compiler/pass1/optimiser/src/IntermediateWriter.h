// The writer of the intermediate file. While a unit is compiled it writes each function's
// block and the unit's data into scratch streams; when the unit is complete and no error
// was counted, the trailer writes the header straight into the file, then the debug
// descriptions, the source-file lines and the declarations, and copies the streams in
// their fixed order. Every write goes to a stream whose error state is checked before the
// file is committed, so a full disk never passes for a complete file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "DataSegments.h"
#include "StaticData.h"
#include "compiler/UnitName.h"

namespace yelta {

struct Pass1;
struct SymbolRecord;
struct IrInstruction;
struct IrOperand;

struct AsmLine {
  const char* text;
  const AsmLine* next;
};

// Scratch streams by their job.
enum ScratchStream : int {
  SS_Code = 0, SS_InitValue = 1, SS_Variable = 2, SS_InitMove = 3, SS_Located = 4, SS_Table = 5,
};

// A source file of the unit: the primary file is number 0, include files are numbered in
// the order they were first included.
struct SourceFileEntry {
  std::string path;
  std::uint32_t last_line = 0;
};

// Entered, exited and closed, as the writer meets a block's records.
enum BlockStateBit : std::uint8_t { BS_Entered = 1, BS_Exited = 2, BS_Closed = 4 };

// One source block of the function being compiled: 1 the parameter level, 2 the body,
// then the nested blocks in the order they open.
struct ScopeBlockRecord {
  std::uint8_t state = 0;
  std::uint16_t line = 0;
  std::vector<SymbolRecord*> symbols;  // what the block declared, in declaration order
};

struct WriterState {
  std::string unit_name;                   // encoded for segment names
  std::vector<SourceFileEntry> files;
  bool main_defined = false;               // the reset vector's handler
  // The function being compiled.
  std::vector<ScopeBlockRecord> blocks;    // by block number
  std::uint16_t function_number = 0;
  std::uint16_t function_line = 0;
  std::uint32_t function_position = 0;
  std::uint16_t function_file = 0;
  std::uint16_t token_file = 0;           // the file of the records being appended
  std::uint16_t first_tag = 0;             // the tags made since the function began
  std::uint16_t current_line = 0;
  bool far_pointer_operand = false;
  // The source file the comment lines are read from.
  std::FILE* comment_source = nullptr;
  int comment_file = -1;
  std::vector<std::uint8_t> described_tags;  // by tag number: described, or made in a function
  std::vector<std::string> asm_strings;      // of the __asm being read
  std::deque<std::string> asm_texts;         // the function's assembly lines, and the
  std::deque<AsmLine> asm_lines;             // list records its instructions point to
  // The unit's data.
  DataSegmentState data;
  InitializedObject init;                    // the object whose initialiser is read
};

using compiler::encode_unit_name;

// The file number of a source or include path (added on first use).
std::uint16_t source_file_number(Pass1& p, const std::string& path);
// A file whose path cannot stand inside a quoted directive or a comment line (a double
// quote, a line feed or another control byte).
bool path_unfit_for_intermediate(std::string_view path);
// A file was closed at that line: its last line for the file's CFILE line.
void note_last_line(Pass1& p, std::uint16_t file, std::uint32_t line);

// The front end's hooks of a function definition.
void writer_function_begins(Pass1& p);
void writer_block_opens(Pass1& p, std::uint16_t block);
void writer_block_closes(Pass1& p, std::uint16_t block);
void writer_body_ends(Pass1& p);
void writer_keep_block_symbol(Pass1& p, SymbolRecord* s);
// An __asm statement of the function, or (outside any function) a file-level block whose
// lines go to the code stream as stasm lines.
void writer_asm_statement(Pass1& p, const std::vector<std::string>& lines);
void write_function_block(Pass1& p);

// Printing of one instruction and one operand (into the code stream).
void write_instruction(Pass1& p, std::FILE* out, const IrInstruction& i);
std::string operand_text(Pass1& p, const IrInstruction& i, const IrOperand& o, int position);

// Debug numbers: four hexadecimal digits (five above 9FFFh), two for a byte (three above
// 9Fh), each followed by "H" and a blank.
std::string debug_word(std::uint32_t value);
std::string debug_byte(std::uint32_t value);
std::string debug_long(std::uint32_t value);

// printf into a stream of the writer.
void emit(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::FILE* code_stream(Pass1& p);

}  // namespace yelta
