// The rewrites of the trees just before code selection, seen in the selected code: C's int
// arithmetic on bytes done in bytes where the kept bits allow it, and left in words where
// a byte would give another value.
#include "FunctionDumpCheck.h"
#include "SelectionCases.h"
#include "TreeRewrites.h"

namespace {

using yorva_test::Case;
using yorva_test::Selection;

// (char)(LINES), the operation's word in @R5.
#define TRUNCATED(lines) lines "\tcwb\t@R5,\t@R6\n\tmovc\t@R6,\t_r\n"

TEST_F(Selection, TruncatedByteOperations) {
  const Case cases[] = {
      {"(char)((int)c << 3) shifts the byte", TRUNCATED("\tscbw\t_sc,\t@R4\n\tlshifti\t@R4,\t#03h,\t@R5\n"),
       "l r0, _sc\nsll r0, #03h\nst _r, r0\n"},
      {"a sign-extended byte shifted right 3 is its byte shifted", TRUNCATED("\tscbw\t_sc,\t@R4\n\tlrshifti\t@R4,\t#03h,\t@R5\n"),
       "l r0, _sc\nsra r0, #03h\nst _r, r0\n"},
      // 0xFFFF >> 9 is 0x7F; the byte shifted would give 0xFF.
      {"shifted right 9 unsigned it stays a word shift", TRUNCATED("\tscbw\t_sc,\t@R4\n\tlrshifti\t@R4,\t#09h,\t@R5\n"),
       "l r0, _sc\nextbw r1, r0\nmov r0, r1\nsrl r0, #01h\nmov r1, #00h\nmov r0, r0\nst _r, r0\n"},
      {"(char)((int)c / 300) is 0", TRUNCATED("\tscbw\t_sc,\t@R4\n\tdivi\t@R4,\t#012ch,\t@R5\n"), "mov r0, #00h\nst _r, r0\n"},
      // (unsigned)-1 / 300 is 218.
      {"an unsigned quotient of a sign-extended byte stays", TRUNCATED("\tscbw\t_sc,\t@R4\n\tudivi\t@R4,\t#012ch,\t@R5\n"),
       "l r0, _sc\nextbw r1, r0\nmov er0, er0\nmov r2, #02ch\nmov r3, #01h\nbl routine 9\nmov er0, er0\nmov r0, r0\nst _r, r0\n"},
      {"(char)((int)c / 4) divides the byte", TRUNCATED("\tscbw\t_sc,\t@R4\n\tdivi\t@R4,\t#04h,\t@R5\n"),
       "l r0, _sc\nmov r1, #04h\nbl routine 3\nmov r0, r0\nst _r, r0\n"},
      // 128 is no signed byte.
      {"a signed quotient by 128 stays a word quotient", TRUNCATED("\tscbw\t_sc,\t@R4\n\tdivi\t@R4,\t#080h,\t@R5\n"),
       "l r0, _sc\nextbw r1, r0\nmov er0, er0\nmov r2, #080h\nmov r3, #00h\nbl routine 6\nmov er0, er0\nmov r0, r0\nst _r, r0\n"},
      // -128 / -1 is 128, which no signed byte holds.
      {"a signed quotient by -1 stays a word quotient", TRUNCATED("\tscbw\t_sc,\t@R4\n\tdivi\t@R4,\t#0ffffh,\t@R5\n"),
       "l r0, _sc\nextbw r1, r0\nmov er0, er0\nmov er2, #0ffh\nbl routine 6\nmov er0, er0\nmov r0, r0\nst _r, r0\n"},
      {"(char)((int)uc / 6) divides the byte", TRUNCATED("\tcbw\t_x,\t@R4\n\tdivi\t@R4,\t#06h,\t@R5\n"),
       "mov r1, #00h\nl r0, _x\nmov r2, #06h\ndiv er0, r2\nmov r0, r0\nst _r, r0\n"},
  };
  check(cases, std::size(cases));
}

// (long)(LINES), the product's word in @R5.
#define WIDENED(lines) lines "\tscwl\t@R5,\t_l\n"
#define TO_LONG "mov er0, er0\nmov r2, r1\nextbw r3, r2\nmov r2, r3\nst _l, er0\nst _l+02h, er2\n"

TEST_F(Selection, ProductsOfBytesUnderALong) {
  const Case cases[] = {
      {"(long)(uc1 * uc2) multiplies the bytes", WIDENED("\tcbw\t_x,\t@R4\n\tcbw\t_y,\t@R3\n\tmuli\t@R4,\t@R3,\t@R5\n"),
       "l r0, _y\nl r2, _x\nmul er0, r2\n" TO_LONG},
      {"(long)(uc * 10) too", WIDENED("\tcbw\t_x,\t@R4\n\tmuli\t@R4,\t#0ah,\t@R5\n"), "l r0, _x\nmov r2, #0ah\nmul er0, r2\n" TO_LONG},
      {"(long)(uc * 8) shifts the word", WIDENED("\tcbw\t_x,\t@R4\n\tmuli\t@R4,\t#08h,\t@R5\n"),
       "l r0, _x\nmov r1, #00h\nmov er0, er0\nsllc r1, #03h\nsll r0, #03h\n" TO_LONG},
      {"(long)(uc * 3) adds the word", WIDENED("\tcbw\t_x,\t@R4\n\tmuli\t@R4,\t#03h,\t@R5\n"),
       "l r0, _x\nmov r1, #00h\nmov er0, er0\nmov er2, er0\nadd er0, er0\nadd er0, er2\n" TO_LONG},
      {"x * x of an unsigned char squares the byte", "\tcbw\t_x,\t@R4\n\tmuli\t@R4,\t@R4,\t_w\n", "l r0, _x\nmul er0, r0\nst _w, er0\n"},
  };
  check(cases, std::size(cases));
  const Case speed[] = {
      {"under /Ot (long)(uc * 10) shifts and adds the word", WIDENED("\tcbw\t_x,\t@R4\n\tmuli\t@R4,\t#0ah,\t@R5\n"),
       "l r0, _x\nmov r1, #00h\nmov er0, er0\nmov er2, er0\nsllc r1, #02h\nsll r0, #02h\nadd er0, er2\nadd er0, er0\n" TO_LONG},
  };
  check(speed, std::size(speed), yorva_test::kSpeedSwitches);
}

TEST_F(Selection, RelationsOfWidenedBytes) {
  const Case cases[] = {
      {"(int)uc < 200 compares the bytes unsigned", "\tcbw\t_x,\t@R4\n\tltis\t@R4,\t#0c8h,\t_q\n",
       "l r0, _x\nmov r1, #0c8h\ncmp r0, r1\nsubc r0, r0\nneg r0\nst _q, r0\n"},
      {"(int)sc < 200 stays a word compare", "\tscbw\t_sc,\t@R4\n\tltis\t@R4,\t#0c8h,\t_q\n",
       "l r0, _sc\nextbw r1, r0\nmov r2, #00h\nmov er0, er0\nmov r4, #0c8h\nmov r5, #00h\ncmp er0, er4\nbges _$M1\nmov r2, #01h\n"
       "_$M1 :\nst _q, r2\n"},
      // (unsigned)-1 < (unsigned)1 is false, and so is 0FFh < 1.
      {"sign-extended bytes compared unsigned compare the bytes unsigned", "\tscbw\t_sc,\t@R4\n\tscbw\t_sd,\t@R3\n\tlti\t@R4,\t@R3,\t_q\n",
       "l r0, _sc\nl r1, _sd\ncmp r0, r1\nsubc r0, r0\nneg r0\nst _q, r0\n"},
  };
  check(cases, std::size(cases));
}

TEST_F(Selection, ZeroTermsGoEvenUnderOd) {
  const Case cases[] = {
      {"x + 0 as an operand is x", "\taddi\t_w,\t#00h,\t@R0\n\tmuli\t@R0,\t_v,\t_r\n", "l er0, _w\nl er2, _v\nbl routine 4\nmov er0, er0\nst _r, er0\n"},
      {"~x & x is 0", "\tbnoti\t_w,\t@R6\n\tbandi\t@R6,\t_w,\t_r\n", "mov er0, #00h\nst _r, er0\n"},
  };
  check(cases, std::size(cases), yorva_test::kUnoptimisedSwitches);
}

using yorva_test::HandBuiltTrees;

// Rewrites that no line of the first pass asks for as such, on trees built by hand.
TEST_F(HandBuiltTrees, TreeRewritesBeforeSelection) {
  using namespace yorva;
  auto conv = [&](std::uint32_t cls, OperandTreeNode* x) {
    return typed(op(TO_Convert, x), cls, operand_class_bytes(cls));
  };
  auto byte = [&](const char* name) { return typed(leaf(name), OC_UnsignedByte, 1); };
  const Shape cases[] = {
      {"x & ~x stays", [&] { return op(TO_And, leaf("_w"), op(TO_Complement, leaf("_w"))); },
       "s1: (and:3/1 _w:3/1 (compl:3/1 _w:3/1)) -> _r:3.2\n"},
      {"(long)(int)uc widens the byte", [&] { return conv(OC_SignedLong, conv(OC_SignedWord, byte("_x"))); },
       "s1: (conv:5/1 _x:2/1) -> _r:3.2\n"},
      {"(int)(unsigned char)(w >> 2) masks the word",
       [&] { return conv(OC_SignedWord, conv(OC_UnsignedByte, op(TO_ShiftRight, leaf("_w"), constant(2)))); },
       "s1: (and:3/1 (shr:3/1 _w:3/1 #2:3/1) #255:3/1) -> _r:3.2\n"},
      {"(int)(a < b) takes the relation's byte", [&] { return conv(OC_SignedWord, typed(op(TO_Less, leaf("_a"), leaf("_b")), OC_Bit, 1)); },
       "s1: (conv:3/1 (lt:2/1 _a:3/1 _b:3/1)) -> _r:3.2\n"},
      {"(t + i) + 4 joins the constant to the address",
       [&] { return op(TO_Add, op(TO_Add, op(TO_Address, leaf("_t")), leaf("_i")), constant(4)); },
       "s1: (add:3/1 (add:3/1 (addr:3/1 _t:3/1) #4:3/1) _i:3/1) -> _r:3.2\n"},
  };
  check_shapes(cases, [&] { return rewritten_for_selection(); });
}

}  // namespace
