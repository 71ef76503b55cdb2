#include "stack/StackWalk.h"

#include <array>

#include "isa/J5Isa.h"

namespace {

constexpr BYTE kReturnInFrame = 1;
constexpr BYTE kCallerFpInFrame = 2;

struct Step {
  DWORD ret = 0;
  DWORD next = 0;
};

class Reader {
 public:
  explicit Reader(StackWalkSource& source) : m_source(source) {}
  DWORD word(DWORD at) {
    const DWORD low = m_source.DataByte(at);
    return low | static_cast<DWORD>(m_source.DataByte(at + 1)) << 8;
  }
  // A large-model return address: offset low, offset high, then the code segment in the
  // low four bits of the third byte.
  DWORD far(DWORD at) {
    const DWORD offset = word(at);
    return (static_cast<DWORD>(m_source.DataByte(at + 2)) & 0x0F) << 16 | offset;
  }
  DWORD link() { return static_cast<DWORD>(m_source.LCSR()) << 16 | m_source.LR(); }

 private:
  StackWalkSource& m_source;
};

bool inside(const std::pair<DWORD, DWORD>& block, DWORD pc) { return block.first <= pc && pc <= block.second; }

// The innermost frame of the large model: the registers describe it, and where the
// program counter lies against the function's blocks tells whether its frame is built.
std::optional<Step> largeInnermost(StackWalkSource& source, const StackFunctionFacts& f, BYTE kind, DWORD pc,
                                   DWORD top) {
  Reader read(source);
  const DWORD fp = source.FP();
  if (kind == 0) return Step{read.link(), fp};
  if (!f.block2) return std::nullopt;
  if (inside(*f.block2, pc)) {
    switch (kind) {
      case 3: {
        const DWORD next = read.word(fp);
        return Step{read.far(fp + 2), next};
      }
      case 2: return Step{read.link(), read.word(fp)};
      default: return fp ? Step{read.far(fp), fp} : Step{read.far(top - 4), top};
    }
  }
  if (!f.block1) return std::nullopt;
  const DWORD start = f.block1->first;
  switch (kind) {
    case 3: return Step{read.link(), pc > start + 6 ? read.word(fp) : fp};
    case 2: return Step{read.link(), pc > start + 4 ? read.word(fp) : fp};
    default: return Step{read.link(), fp};
  }
}

Step largeOuter(StackWalkSource& source, BYTE kind, DWORD frame, DWORD top) {
  Reader read(source);
  switch (kind) {
    case 3: {
      const DWORD next = read.word(frame);
      return Step{read.far(frame + 2), next};
    }
    case 2: return Step{read.link(), read.word(frame)};
    case 1: return Step{frame ? read.far(frame) : read.far(top - 4), frame};
    default: return Step{read.link(), frame};
  }
}

Step small(StackWalkSource& source, const StackFunctionFacts& f, BYTE kind, DWORD frame, DWORD top) {
  Reader read(source);
  const DWORD next = frame + static_cast<WORD>(f.frameSize + f.argumentSize);
  const DWORD lr = source.LR();
  switch (kind) {
    case 3: return Step{read.word(frame + f.frameSize - 2), next};
    case 1: return frame ? Step{read.word(frame + f.frameSize - 2), next} : Step{read.word(top - 4), top};
    default: return Step{lr, next};
  }
}

// The bytes a small-model PUSH puts on the stack (a byte register takes a word); none for
// another instruction.
std::optional<DWORD> pushedBytes(const j5isa::Decoded& d) {
  using j5isa::OperandForm;
  if (d.row->mnemonic != "PUSH") return std::nullopt;
  switch (d.row->operands[0]) {
    case OperandForm::Rn:
    case OperandForm::ERn: return 2;
    case OperandForm::XRn: return 4;
    case OperandForm::QRn: return 8;
    default: {
      DWORD bytes = 0;
      for (unsigned bit = 1; bit <= 8; bit <<= 1) bytes += (d.values[0] & bit) ? 2 : 0;
      return bytes;
    }
  }
}

// How far the prologue's instructions from start up to pc have moved SP down: pushes and
// ADD SP, #n; every other instruction of a prologue leaves SP alone. None when an
// instruction cannot be read, moves SP otherwise, or pc is not reached within the bound.
std::optional<DWORD> prologueDepth(StackWalkSource& source, DWORD start, DWORD pc) {
  constexpr int kLongestPrologue = 32;
  const j5isa::InstructionEncoding& isa = j5isa::instructionEncoding();
  DWORD depth = 0, at = start;
  for (int n = 0; at < pc; ++n) {
    const std::array<uint16_t, 3> words{source.CodeWord(at), source.CodeWord(at + 2), source.CodeWord(at + 4)};
    const j5isa::Decoded d = isa.decode(words);
    if (n == kLongestPrologue || d.status != j5isa::DecodeStatus::Ok) return std::nullopt;
    if (const std::optional<DWORD> pushed = pushedBytes(d)) {
      depth += *pushed;
    } else if (d.row->operandCount > 0 && d.row->operands[0] == j5isa::OperandForm::SP) {
      if (d.row->mnemonic != "ADD") return std::nullopt;
      depth -= static_cast<DWORD>(d.values[0]);
    }
    at += 2u * d.words;
  }
  return at == pc ? std::optional<DWORD>(depth) : std::nullopt;
}

// The innermost frame of the small model inside its prologue: LR holds the return
// address, and the caller's frame lies above the entry's SP by the stacked arguments.
std::optional<Step> smallPrologue(StackWalkSource& source, const StackFunctionFacts& f, DWORD pc, DWORD sp) {
  if (!f.block1 || !f.block2 || pc < f.block1->first || pc >= f.block2->first) return std::nullopt;
  const std::optional<DWORD> depth = prologueDepth(source, f.block1->first, pc);
  if (!depth) return std::nullopt;
  return Step{source.LR(), sp + *depth + f.argumentSize};
}

// The return address and the caller's frame of one frame, by memory model and place.
std::optional<Step> frameStep(StackWalkSource& source, const StackFunctionFacts& f, BYTE kind, DWORD pc, DWORD frame,
                              DWORD top, bool outer) {
  if (source.LargeModel()) return outer ? largeOuter(source, kind, frame, top) : largeInnermost(source, f, kind, pc, top);
  if (!outer)
    if (std::optional<Step> entry = smallPrologue(source, f, pc, frame)) return entry;
  return small(source, f, kind, frame, top);
}

}  // namespace

CallChain WalkCallChain(StackWalkSource& source, DWORD pc, DWORD sp) {
  CallChain chain;
  const DWORD top = source.StackTop();
  // Every frame takes at least a word of the stack.
  const std::size_t frameLimit = top / 2 + 1;
  DWORD frame = sp;
  for (bool outer = false;; outer = true) {
    const std::optional<StackFunctionFacts> f = source.FunctionAt(pc);
    if (!f) {
      chain.names.push_back(kUnknownFunction);
      return chain;
    }
    if (f->name == "main") {
      chain.names.push_back("main");
      chain.reachedMain = true;
      return chain;
    }
    if (chain.names.size() >= frameLimit) {
      chain.names.push_back(kUnknownFunction);
      return chain;
    }
    if (!f->frameKind) {
      chain.names.push_back(f->name);
      return chain;
    }
    const BYTE kind = *f->frameKind & (kReturnInFrame | kCallerFpInFrame);
    const std::optional<Step> step = frameStep(source, *f, kind, pc, frame, top, outer);
    if (!step) return chain;
    chain.names.push_back(f->name);
    // A step that gives back its own frame would repeat for ever.
    if (step->ret == pc && step->next == frame) {
      chain.names.push_back(kUnknownFunction);
      return chain;
    }
    pc = step->ret;
    frame = step->next;
  }
}
