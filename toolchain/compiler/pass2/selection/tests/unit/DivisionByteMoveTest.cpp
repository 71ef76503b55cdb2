// The byte move a division makes first when a source carries the line mark 1 or 2: one
// "mov" into a fresh register, and every other instruction of the division the same.
#include "SelectionCases.h"

#include <sstream>
#include <vector>

namespace {

using yorva_test::Selection;

// Splits the code at its newlines; a final newline adds no empty entry, so the sizes of two
// listings can be compared directly.
std::vector<std::string> linesOf(const std::string& code) {
  std::vector<std::string> out;
  std::stringstream s(code);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// Marks the sources of every division and remainder of the function.
void markDivisionSources(yorva::Pass2& p) {
  for (std::uint16_t b = 0; b < yorva::block_count(p); ++b)
    for (yorva::StatementItem* s = yorva::block_statements(p, b); s; s = s->next) {
      // An explicit stack walks the whole tree, so divisions nested inside other operators are
      // marked too.
      std::vector<yorva::OperandTreeNode*> walk{s->tree};
      while (!walk.empty()) {
        yorva::OperandTreeNode* n = walk.back();
        walk.pop_back();
        // Children are pushed unchecked, so null ones are dropped here together with the leaves.
        if (!n || n->kind != yorva::NK_Operator) continue;
        // Only the left source, the dividend, gets the mark.
        if ((n->op == yorva::TO_Divide || n->op == yorva::TO_Remainder) && n->left) n->left->line_mark = 1;
        walk.push_back(n->left);
        walk.push_back(n->right);
      }
    }
}

// Selects each row twice, without and with marks, and takes the one extra line out of the marked
// listing; what remains must equal the plain one. Int rows add a move from r3, long rows one from
// r2, char rows and the constant divisor none.
TEST_F(Selection, MarkedDivisionMovesOneByteAndKeepsItsResult) {
  struct MoveCase {
    const char* what;
    const char* lines;
    const char* move;  // the one line the mark adds, "" for none
  };
  // Each divisor is computed into a register first, where the move finds its byte.
  const MoveCase cases[] = {
      {"a signed char quotient (cdiv)", "\taddc\t_cy,\t#01h,\t@R1\n\tdivc\t_cx,\t@R1,\t_cz\n", ""},
      {"an unsigned char quotient (div)", "\taddc\t_cy,\t#01h,\t@R1\n\tudivc\t_cx,\t@R1,\t_cz\n", ""},
      {"a signed int quotient (idiv)", "\taddi\t_y,\t#01h,\t@R1\n\tdivi\t_x,\t@R1,\t_z\n", "mov r7, r3"},
      {"an unsigned int quotient (uidiv)", "\taddi\t_y,\t#01h,\t@R1\n\tudivi\t_x,\t@R1,\t_z\n", "mov r7, r3"},
      {"a signed long quotient (ldiv)", "\taddl\t_ly,\t#01h,\t@R1\n\tdivl\t_lx,\t@R1,\t_lz\n", "mov r7, r2"},
      {"an unsigned long quotient (uldiv)", "\taddl\t_ly,\t#01h,\t@R1\n\tudivl\t_lx,\t@R1,\t_lz\n", "mov r7, r2"},
      {"a signed char remainder (cmod)", "\taddc\t_cy,\t#01h,\t@R1\n\tmodc\t_cx,\t@R1,\t_cz\n", ""},
      {"an unsigned char remainder (div)", "\taddc\t_cy,\t#01h,\t@R1\n\tumodc\t_cx,\t@R1,\t_cz\n", ""},
      {"a signed int remainder (imod)", "\taddi\t_y,\t#01h,\t@R1\n\tmodi\t_x,\t@R1,\t_z\n", "mov r7, r3"},
      {"an unsigned int remainder (uimod)", "\taddi\t_y,\t#01h,\t@R1\n\tumodi\t_x,\t@R1,\t_z\n", "mov r7, r3"},
      {"a signed long remainder (lmod)", "\taddl\t_ly,\t#01h,\t@R1\n\tmodl\t_lx,\t@R1,\t_lz\n", "mov r7, r2"},
      {"an unsigned long remainder (ulmod)", "\taddl\t_ly,\t#01h,\t@R1\n\tumodl\t_lx,\t@R1,\t_lz\n", "mov r7, r2"},
      {"a constant divisor has no register byte", "\tdivi\t_x,\t#07h,\t_z\n", ""},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous row left the hook set, so it must be cleared before the plain listing is made.
    before_selection = nullptr;
    const std::vector<std::string> plain = linesOf(select(c.lines, {}, yorva_test::kUnoptimisedSwitches));
    before_selection = markDivisionSources;
    std::vector<std::string> marked = linesOf(select(c.lines, {}, yorva_test::kUnoptimisedSwitches));
    std::string added;
    // With any other difference in length nothing is taken out, and the comparison of the two
    // listings below fails unless they are equal.
    if (marked.size() == plain.size() + 1) {
      // The first line that differs is the added one. The loop must stop after erasing it, because
      // the later lines have moved up by one.
      for (std::size_t i = 0; i < plain.size(); ++i)
        if (marked[i] != plain[i]) {
          added = marked[i];
          marked.erase(marked.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      // No difference within the plain listing's length means that the extra line is the last one.
      if (added.empty()) {
        added = marked.back();
        marked.pop_back();
      }
    }
    EXPECT_EQ(added, c.move);
    // Catches changes beyond the move, such as another register choice or a different order of
    // instructions.
    EXPECT_EQ(marked, plain);
  }
}

}  // namespace
