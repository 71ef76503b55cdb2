// The disassembler of the debugger: turns the J5 instruction at a code address into
// one line of assembler text, naming addresses through the assembler-level store and
// putting the number of every named address into the comment.
//
// The host supplies the code words (ReadCodeWord); one instruction is decoded per
// Disassemble call, and its text and word count stay until the next call.
#pragma once

#include <cstdint>
#include <string>

#include "ambrel/CAsmDbgInfo.h"
#include "platform/afx/CString.h"
#include "tavika/TavikaExport.h"

namespace j5isa {
struct Row;
enum class FieldKind : uint8_t;
}  // namespace j5isa

enum TavikaErrCodeNumber : int {
  TAVIKA_ERR_NONE = 0,
  TAVIKA_ERR_INVALID = 1,  // the word is no valid instruction
  TAVIKA_ERR_STACK = 2,    // the decoder's stack overflowed
};

class TAVIKA_API CTavika {
 public:
  explicit CTavika(CAsmDbgInfo* store);
  virtual ~CTavika();
  CTavika(const CTavika&) = delete;
  CTavika& operator=(const CTavika&) = delete;

  // The little-endian word at a linear code address (segment * 0x10000 + offset) and
  // the byte after it; nonzero on success, 0 leaves the word unchanged.
  virtual BOOL ReadCodeWord(DWORD address, WORD* word) = 0;

  // Decodes the instruction at the address: 1 with its text, 0 on a failed read (the
  // error code stays that of the previous call) or an invalid word (error code set).
  BOOL Disassemble(DWORD address);
  // The text, followed by " ;" and the comment when there is one.
  void GetDasmStr(CString& text) const;
  // The same text cut to at most n characters, copied without a terminating zero.
  int GetDasmStr(char* buffer, int n) const;
  int GetUsedCodeNum() const { return m_usedCodeNum; }
  int GetErrCode() const { return m_errCode; }

  // Word tests: the word has an extension word; is a data-segment prefix word (and
  // then sets the prefix state); takes a data-segment prefix.
  BOOL Check2Word(WORD word) const;
  BOOL CheckPrefix(WORD word);
  BOOL CheckMemoryAccessCode(WORD word) const;

  // The address of the next or previous instruction.
  DWORD GetNextAdrs(DWORD address);
  DWORD GetPrevAdrs(DWORD address);

 private:
  struct Instruction;

  bool readWords(DWORD address, WORD& instruction, WORD& extension);
  bool decode(WORD instruction, WORD extension, Instruction& out) const;
  void print(const Instruction& in);
  void SetOperand(const Instruction& in, int operand);
  void SetPrefixCode(bool addressForm);
  void setAddress(j5isa::FieldKind kind, int32_t value);
  void setDataAddress(DWORD address);
  void SetPsegNumber(int32_t displacement);
  void SetBitAddress(DWORD bitAddress);
  void setRelative(int32_t displacement);
  void setFarAddress(DWORD address);
  void SetPushPop(const j5isa::Row& row, int32_t bits);
  // Prints the symbol of that linear value when the store holds one (the number then
  // goes into the comment), else the number.
  void SearchSymbol(DWORD value, DWORD mask, const std::string& number);
  void addComment(const std::string& text);

  CAsmDbgInfo* m_store;  // not owned
  DWORD m_address = 0;
  WORD m_codes[2] = {0, 0};
  int m_usedCodeNum = 0;
  std::string m_text;
  std::string m_comment;
  int m_errCode = TAVIKA_ERR_NONE;
  // 0 none; 0x100 + segment; 0x200 the DSR prefix; 0x300 + register number.
  uint16_t m_prefix = 0;
};
