// What the assembly writer keeps for one source file and for the function being printed.
// The text goes into four work streams held in memory; the assembly file is put together
// from them once the whole intermediate file has been read. The per-function facts are
// filled by the FUNCTION statement, the target passes and the writer itself, and start
// afresh for every function.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PhysicalRegisters.h"
#include "SwitchTables.h"

namespace yorva {

enum WorkStream : std::uint8_t { WS_Main, WS_Absolute1, WS_Absolute2, WS_Data, kWorkStreams };

// Code placement of a function.
enum CodePlacement : std::uint8_t { CP_Standard = 0, CP_Absolute = 1, CP_User = 2 };

struct FunctionFacts {
  std::string name;                 // with its leading "_"
  std::uint8_t interrupt_kind = 0;  // 0 ordinary, 1 to 4 interrupt
  std::uint16_t argument_base = 0;
  std::uint16_t second_value = 0;
  std::uint16_t frame_size = 0;
  std::uint16_t extra_stack = 0;
  std::uint32_t source_position = 0;  // the intermediate file's offset of its source line
  // Register-save record.
  RegisterMask save_mask = 0;
  std::uint16_t saved_size = 0;
  // From the target passes.
  std::uint8_t calls_seen = 0;      // bit 0 direct calls, bit 1 run-time routine calls
  bool calls_many = false;
  RegisterMask used_regs = 0;       // one "used" mark per register
  std::uint8_t far_data = 0;
  RegisterMask scratch_mask = 0;    // what the register allocator left for the frame code
  std::uint16_t code_offset = 0;
  // Marks of the prologue.
  bool stack_probe = false;
  std::uint8_t on_off_fields = 0;   // of the head line read so far
  bool early_er0_pop = false;
  bool push_routine_mode = false;
  bool return_address_pushed = false;
  PhysicalRegister frame_r = PR_None;  // recorded only when the frame code stored it
  PhysicalRegister frame_s = PR_None;
  PhysicalRegister dsr_register = PR_None;  // the byte register that saves DSR
  bool dsr_pushed_first = false;
  bool sp_at_fp_on_return = false;  // a return releases no frame: sp is at fp already
  // Where its code lies.
  CodePlacement placement = CP_Standard;
  std::string user_segment;
  std::uint16_t bank = 0, address = 0;
  std::uint8_t segment_type = 0;    // 6: the second absolute code form
  std::uint32_t echoed_position = 0;
  // Where register arguments live once the function's moves have copied them: a register's
  // place code, or a frame slot's displacement from fp.
  struct ArgumentPlace {
    std::string argument;
    std::uint16_t place = 0;
    bool in_register = true;
  };
  std::vector<ArgumentPlace> argument_places;
  SwitchTableState switches;
};

struct UserSegment {
  std::string name;
  std::uint8_t type = 0;       // 0-6: data, table, data, table, nvdata, code, code
  std::uint8_t placement = 0;  // 1: any
};

struct StackUseRecord {
  std::string name;
  std::uint16_t locals = 0, context = 0, others = 0;
};

// The data block being read: the file offsets of its BEGIN and END lines and its segment.
struct DataBlock {
  std::uint32_t keyword_offset = 0;
  std::uint32_t begin_offset = 0;
  std::uint32_t end_offset = 0;
  std::string segment;  // a user segment's name
  bool absolute = false;
  std::uint16_t bank = 0, address = 0;
};

struct WriterState {
  std::array<std::string, kWorkStreams> streams;
  WorkStream current = WS_Main;
  WorkStream saved = WS_Main;
  // Settings of the source.
  std::string type_string;
  bool fastfloat = false;
  std::string romwindow;
  bool noromwin = false;
  std::uint16_t stack_size = 0;  // a stacksize statement, or /SS
  bool has_main = false;
  // Segments.
  std::array<bool, 15> segment_used{};
  int current_segment = -1;
  bool last_segment_user = false;
  std::string last_user_segment;
  std::array<std::uint32_t, 2> last_absolute{{0xFFFFFFFFu, 0xFFFFFFFFu}};  // bank << 16 | address
  std::vector<UserSegment> user_segments;  // sorted by name
  std::vector<std::string> declarations;
  bool init_segment_open = false;
  bool in_init_block = false;
  bool init_far = false;         // the move's destination has the far access prefix
  // Debug directives for the file's global part.
  std::vector<std::string> global_directives;
  std::vector<bool> directive_completed;
  // Run-time routines 1-40.
  std::array<bool, 41> routine_used{};
  std::vector<StackUseRecord> stack_use;
  std::vector<std::string> switch_texts;  // the jump tables code selection made, for the data stream
  int table_segment = -1;                 // the segment kind the queued tables are in, -1 none yet
  FunctionFacts function;
  DataBlock block;
  std::uint8_t stasm_kind = 0;
  // The intermediate file's offsets of source-line comments: the one read last, and the
  // one that the statements read since belong to.
  std::uint32_t pending_mark = 0, current_mark = 0;
  std::string asm_path;          // the assembly file this source writes
  std::vector<std::string> source_files;  // the C files the intermediate file names (CFILE)
  std::string options_line;      // the first line of the intermediate file
  std::uint16_t errors_at_start = 0;
};

}  // namespace yorva
