/*
 * Renders a function's data-flow state as text: a header with set sizes, then the blocks in graph
 * order, with their edges, dominators, live variables and definition sets ahead of their
 * statements. Nothing is computed here, so the flow graph and the bit rows must be filled before
 * the call. One object serves the whole dump: its methods append to a single string, and its table
 * of shared nodes runs across statements and blocks, so how a subtree prints depends on what came
 * before it.
 */
#include "FunctionDump.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "DataFlow.h"
#include "Labels.h"
#include "Operations.h"
#include "Pass2.h"

namespace yorva {

namespace {

// Operators without a case print as "op", so two different ones can look alike in the dump.
const char* operatorName(std::uint8_t op) {
  switch (op) {
    case TO_Add: return "add";
    case TO_Multiply: return "mul";
    case TO_Indirect: return "ind";
    case TO_Complement: return "compl";
    case TO_LogicalNot: return "lnot";
    case TO_Negate: return "neg";
    case TO_Divide: return "div";
    case TO_Remainder: return "rem";
    case TO_And: return "and";
    case TO_Or: return "or";
    case TO_Xor: return "xor";
    case TO_ShiftLeft: return "shl";
    case TO_ShiftRight: return "shr";
    case TO_Less: return "lt";
    case TO_LessEqual: return "le";
    case TO_Greater: return "gt";
    case TO_GreaterEqual: return "ge";
    case TO_Equal: return "eq";
    case TO_NotEqual: return "ne";
    case TO_LogicalAnd: return "land";
    case TO_LogicalOr: return "lor";
    case TO_Subtract: return "sub";
    case TO_Argument: return "arg";
    case TO_Compare: return "cmp";
    case TO_Call: return "call";
    case TO_Convert: return "conv";
    case TO_BitAccess: return "bit";
    case TO_Return: return "ret";
    case TO_Square: return "sqr";
    case TO_UsesEverything: return "all";
    case TO_Address: return "addr";
    case TO_FarAddress: return "far";
    default: return "op";
  }
}

struct Dumper {
  Pass2& p;
  std::string out;
  // Keyed by node address, so the tree nodes must stay in place while the dump runs.
  std::map<const OperandTreeNode*, int> shared;

  // Output beyond 63 characters is cut, so names of unknown length are appended to the string
  // directly. Both numbers are always passed; a format with one %lu ignores the second.
  void text(const char* format, unsigned long a, unsigned long b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    out += buffer;
  }

  std::string constant(const OperandValueRecord* v) {
    char buffer[40];
    const unsigned cls = v->flags & kClassMask;
    // Floating constants print as their raw bits in hex, which loses no precision. Others keep the
    // low 32 bits as signed: 0xFFFFFFFF prints as #-1.
    if (cls == OC_Float || cls == OC_Double) std::snprintf(buffer, sizeof buffer, "#0x%llx", static_cast<unsigned long long>(v->constant));
    else std::snprintf(buffer, sizeof buffer, "#%d", static_cast<int>(static_cast<std::int32_t>(v->constant)));
    return buffer;
  }

  // Trees are printed with an explicit stack of pending texts: deep trees never recurse.
  void tree(const OperandTreeNode* root) {
    // Holds either a node to print or, with a null node, the text that closes an operator already
    // opened.
    struct Item {
      const OperandTreeNode* node;
      const char* close;
    };
    std::vector<Item> stack{{root, nullptr}};
    while (!stack.empty()) {
      Item item = stack.back();
      stack.pop_back();
      if (item.close) {
        out += item.close;
        continue;
      }
      const OperandTreeNode* n = item.node;
      out += ' ';
      if (n->uses > 1) {
        // The number is taken before insertion, so the first shared node gets 1. It prints as <1>
        // followed by its tree; later meetings print <1> alone, which also keeps a shared subtree
        // from being expanded again.
        auto [it, fresh] = shared.emplace(n, static_cast<int>(shared.size() + 1));
        text("<%lu>", static_cast<unsigned long>(it->second));
        if (!fresh) continue;
      }
      const unsigned cls = n->value->flags & kClassMask;
      if (n->kind == NK_Operator) {
        out += "(";
        out += operatorName(n->op);
        text(":%lu/%lu", cls, n->uses);
        // Pushed in reverse of printing order: the left operand pops first, then the right, then
        // the parenthesis. An add of a and b comes out as (add:... a:... b:...).
        stack.push_back({nullptr, ")"});
        if (n->right) stack.push_back({n->right, nullptr});
        if (n->left) stack.push_back({n->left, nullptr});
        continue;
      }
      out += n->kind == NK_Constant ? constant(n->value) : std::string(n->value->name ? n->value->name : "?");
      text(":%lu/%lu", cls, n->uses);
    }
  }

  void destinations(const StatementItem* s) {
    const char* sep = " ->";
    // The walk starts behind the tree's own value, so that value is not listed as a destination.
    for (const OperandValueRecord* r = s->tree->value->next; r; r = r->next) {
      if (!belongs_to(r, s)) continue;
      out += sep;
      sep = ",";
      // A destination that is itself an expression goes through the same tree printer and shares
      // its node numbers.
      if (r->value_kind == VK_Expression) tree(r->tree);
      else out.append(" ").append(r->name), text(":%lu.%lu", r->flags & kClassMask, r->width);
    }
  }

  void statement(const StatementItem* s) {
    text("  s%lu:", s->number);
    const OperandTreeNode* t = s->tree;
    // Control nodes are handled apart and never reach the tree printer; one without a label prints
    // an empty name.
    if (t->kind == NK_Control) {
      const char* label = t->label ? t->label->name : "";
      if (t->op == CO_Label) out.append(" label ").append(label);
      else if (t->op == CO_Jump) out.append(" jump ").append(label);
      else if (t->op == CO_Return) out.append(" return");
      else text(" jump %lu ", t->condition), out.append(label);
    } else {
      tree(t);
      destinations(s);
    }
    out += "\n";
  }

  void variables(const char* name, const std::uint8_t* row) {
    out.append(" ").append(name).append(" {");
    const char* sep = "";
    // Variable numbers start at 1, so bit 0 is not looked at.
    for (std::uint16_t v = 1; v < p.dataflow.nvars; ++v) {
      if (!compiler::test_bit(row, v)) continue;
      out.append(sep).append(variable_entry(p, v)->name);
      sep = " ";
    }
    out += "}";
  }

  void definitions(const char* name, const std::uint8_t* row) {
    const DataFlowState& d = p.dataflow;
    out.append(" ").append(name).append(" {");
    const char* sep = "";
    // A row holds two ranges: bits below nvars stand for variables, bits above it for numbered
    // definitions, and bit nvars itself is skipped. With nvars = 5, bit 3 prints variable 3 with
    // "?", and bit 7 prints definition 2 as its variable's name and "#2", or "[]#2" when it has no
    // variable.
    for (std::size_t i = 1; i < d.nvars + d.definition_nodes.size(); ++i) {
      if (!compiler::test_bit(row, i) || i == d.nvars) continue;
      out += sep;
      sep = " ";
      if (i < d.nvars) {
        out.append(variable_entry(p, static_cast<std::uint16_t>(i))->name).append("?");
        continue;
      }
      const std::uint16_t v = d.definition_vars[i - d.nvars];
      out.append(v ? variable_entry(p, v)->name : "[]");
      text("#%lu", i - d.nvars);
    }
    out += "}";
  }

  void blocks(const std::vector<std::uint16_t>& list, const char* name) {
    out.append(" ").append(name);
    for (std::uint16_t b : list) text(" %lu", b);
  }

  void block(std::uint16_t b) {
    DataFlowState& d = p.dataflow;
    text("block %lu", b);
    blocks(d.graph.successors[b], "succ");
    blocks(d.graph.predecessors[b], "pred");
    out += " dom {";
    const char* sep = "";
    // Blocks, unlike variables and definitions, count from 0.
    for (std::size_t i = 0; i < d.graph.successors.size(); ++i) {
      if (!compiler::test_bit(d.sets.row(compiler::FS_Dominators, b), i)) continue;
      out += sep;
      sep = " ";
      text("%lu", i);
    }
    out += "}";
    variables("live_in", d.sets.row(compiler::FS_LiveIn, b));
    variables("live_out", d.sets.row(compiler::FS_LiveOut, b));
    definitions("rd_in", d.sets.row(compiler::FS_DefIn, b));
    definitions("rd_out", d.sets.row(compiler::FS_DefOut, b));
    out += "\n";
    for (const StatementItem* s = block_statements(p, b); s; s = s->next) statement(s);
  }
};

}  // namespace

std::string dump_function(Pass2& p) {
  Dumper d{p, {}, {}};
  const compiler::FlowRows& rows = p.dataflow.sets.rows();
  d.text("function nvars=%lu D=%lu", p.dataflow.nvars, p.dataflow.definitions);
  // The header is split because one call takes at most two numbers.
  d.text(" rows=%lu/%lu", rows.V, rows.D);
  d.text("/%lu\n", rows.B);
  // Only blocks in this order list are printed, and shared nodes are numbered along it.
  for (std::uint16_t b : p.dataflow.graph.order) d.block(b);
  return d.out;
}

}  // namespace yorva
