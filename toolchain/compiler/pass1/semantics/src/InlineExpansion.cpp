#include "InlineExpansion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "Assignment.h"
#include "Diag.h"
#include "Functions.h"
#include "IntermediateWriter.h"
#include "Optimiser.h"
#include "Options.h"
#include "ParameterLists.h"
#include "Parser.h"
#include "Pass1.h"
#include "Pools.h"
#include "Pragma.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Both limits are exclusive: a body with 3 calls and 99 nodes can be saved, one with 4 calls or
// 100 nodes is not.
constexpr unsigned kCallLimit = 4;
constexpr unsigned kNodeLimit = 100;

InlineState& state(Pass1& p) { return p.semantics.inlines; }

// Null means that the symbol is no inline candidate; callers then leave the call as it is.
InlineRecord* recordOf(Pass1& p, const SymbolRecord* s) {
  auto it = state(p).by_symbol.find(s);
  return it == state(p).by_symbol.end() ? nullptr : it->second;
}

bool readingPragmaFunction(const Pass1& p) {
  return p.functions.symbol && p.functions.symbol->pragma_kind == PA_Inline;
}

// Records that the function's own code is needed, which makes emit_deferred_functions write its
// held text. Repeating the mark changes nothing.
void markUnexpanded(InlineRecord& r) {
  r.state = static_cast<std::uint8_t>((r.state | IS_Unexpanded) & ~IS_Called);
}

// The warning is left out when the inline depth is 0, since then no expansion was asked for.
void notExpanded(Pass1& p, InlineRecord& r) {
  markUnexpanded(r);
  if (p.pragma.inline_depth) report_warning(p, W8035, {r.symbol->name});
}

// The function a call tree calls by name, or null for a call through a pointer.
const SymbolRecord* calledFunction(const OperandNode* call) {
  const OperandNode* f = call->left;
  if (!f || f->node_class != NC_Variable || !f->value->symbol) return nullptr;
  return is_function(*f->value->symbol) ? f->value->symbol : nullptr;
}

bool isCall(const OperandNode* n) { return n && n->node_class == NC_Operator && n->op == OP_Call; }
bool isArgument(const OperandNode* n) { return n && n->node_class == NC_Operator && n->op == OP_Argument; }
bool isControl(const OperandNode* n, std::uint8_t code) { return n && n->node_class == NC_Control && n->op == code; }

// ---- Saving a body ----

// Every node of the function's trees once, with their calls and the labels and jumps other
// than the jumps to its return label.
struct BodyCount {
  unsigned nodes = 0, calls = 0;
};

// Trees can share nodes, so seen keeps a shared subtree from being counted twice and stops the
// recursion at a node already visited.
void countNode(const OperandNode* n, std::uint16_t return_label, BodyCount& c, std::vector<const OperandNode*>& seen) {
  if (!n || std::find(seen.begin(), seen.end(), n) != seen.end()) return;
  seen.push_back(n);
  if (n->node_class == NC_Control) {
    // Jumps to the return label and CC_Return cost nothing; another control node counts as one.
    // The operands of control nodes are not visited.
    if (!(n->op == CC_Jump && n->uses == return_label) && n->op != CC_Return) ++c.nodes;
    return;
  }
  ++c.nodes;
  if (isCall(n)) ++c.calls;
  countNode(n->left, return_label, c, seen);
  countNode(n->right, return_label, c, seen);
  // The records after the first may have target trees of their own, which belong to the body's
  // size as well.
  for (const ValueRecord* v = n->value ? n->value->next : nullptr; v; v = v->next) countNode(v->target, return_label, c, seen);
}

// Needs the flow state and has_switch of the function just read, so it must run before either is
// reset.
bool inlinable(Pass1& p) {
  if (state(p).has_switch) return false;
  // Inline assembly names variables the copy would rename.
  if (has_inline_assembly(p)) return false;
  // A result stored through the hidden address has no "@ret" to rename.
  if (returns_in_memory(p, p.functions.symbol)) return false;
  BodyCount c;
  std::vector<const OperandNode*> seen;
  const FlowState& f = p.semantics.flow;
  for (std::uint16_t b : f.layout)
    for (const TreeItem* t = f.blocks[b].trees; t; t = t->next) countNode(t->tree, f.return_label, c, seen);
  return c.calls < kCallLimit && c.nodes < kNodeLimit;
}

// Copies nodes and value records once each, so that what the original shares the copy
// shares too; the allocators and the translation of each copied item are the user's.
struct TreeCopier {
  std::function<OperandNode*()> newNode;
  std::function<ValueRecord*()> newValue;
  std::function<void(OperandNode&)> translateNode = [](OperandNode&) {};
  std::function<void(ValueRecord&)> translateValue = [](ValueRecord&) {};
  std::unordered_map<const OperandNode*, OperandNode*> nodes{};
  std::unordered_map<const ValueRecord*, ValueRecord*> values{};

  OperandNode* node(const OperandNode* n) {
    if (!n) return nullptr;
    if (auto it = nodes.find(n); it != nodes.end()) return it->second;
    OperandNode* c = newNode();
    *c = *n;
    // The copy is entered before its operands are followed, so a value record whose target leads
    // back to this node finds the copy instead of recursing without end.
    nodes[n] = c;
    c->left = node(n->left);
    c->right = node(n->right);
    c->value = value(n->value);
    // Runs once per copied node, after its links point into the copy. A second run would take an
    // already translated label number for a saved one.
    translateNode(*c);
    return c;
  }

  ValueRecord* value(const ValueRecord* v) {
    if (!v) return nullptr;
    if (auto it = values.find(v); it != values.end()) return it->second;
    ValueRecord* c = newValue();
    *c = *v;
    values[v] = c;
    c->next = value(v->next);
    c->target = node(v->target);
    translateValue(*c);
    return c;
  }
};

void saveBody(Pass1& p, InlineRecord& r) {
  SavedBody& body = r.body;
  const FlowState& f = p.semantics.flow;
  // The copier keeps pointers to the elements it adds, so both containers must leave their
  // elements in place while they grow.
  TreeCopier copier{[&] { return &body.nodes.emplace_back(); }, [&] { return &body.values.emplace_back(); }};
  // Maps a block to its place in the layout, counted from 1. With a layout of 5, 2, 7 a successor
  // 7 is saved as 3; 0 stays free to mean no successor.
  std::vector<std::uint16_t> number(f.blocks.size(), 0);
  for (std::size_t i = 0; i < f.layout.size(); ++i) number[f.layout[i]] = static_cast<std::uint16_t>(i + 1);
  body.first_statement = 0xFFFF;
  for (std::uint16_t b : f.layout) {
    SavedBlock& saved = body.blocks.emplace_back();
    for (int k = 0; k < 2; ++k) saved.successor[k] = f.blocks[b].successor[k] ? number[f.blocks[b].successor[k]] : 0;
    for (const TreeItem* t = f.blocks[b].trees; t; t = t->next) {
      TreeItem item = *t;
      item.tree = copier.node(t->tree);
      // The saved items are linked by their order in the vector; the old link would lead into the
      // trees of the function being finished.
      item.next = nullptr;
      saved.items.push_back(item);
      body.first_statement = std::min(body.first_statement, t->sequence);
      body.last_statement = std::max(body.last_statement, t->sequence);
    }
  }
  // Value records can carry statement numbers outside the range of the tree items. The range has
  // to cover them too, because the copy's numbers are computed as distances from first_statement.
  for (const ValueRecord& v : body.values) {
    body.first_statement = std::min(body.first_statement, v.statement);
    body.last_statement = std::max(body.last_statement, v.statement);
  }
  const std::uint16_t count = p.pools.pools.pool_count(PK_Variables);
  // The saved value records refer to variables by number. Entry i lands at index i - 1, which
  // savedVariable relies on.
  for (std::uint16_t i = 1; i <= count; ++i) body.variables.push_back(*variable_entry(p, i));
  body.return_label = f.return_label;
  r.state |= IS_Saved;
}

// ---- Expansion ----

// The parameters of a defined function in their declared order.
std::vector<SymbolRecord*> parametersOf(Pass1& p, const SymbolRecord& f) {
  // The two bytes after the function derivation's code hold the number of its parameter list, low
  // byte first.
  const ParameterListRecord& list = parameter_list_record(p, get_le16(f.descriptor + 1));
  std::vector<SymbolRecord*> out;
  for (SymbolRecord* a = list.defined_parameters ? list.defined_parameters : list.parameters; a; a = a->next) out.push_back(a);
  // A list of just "void" is stored as one parameter but declares none.
  if (out.size() == 1 && is_lone_void(out[0])) out.clear();
  return out;
}

bool isVariadic(Pass1& p, const SymbolRecord& f) { return parameter_list_record(p, get_le16(f.descriptor + 1)).variadic; }

// A parameter's number within its list: its internal name ends in it ("aname$offset n").
std::size_t parameterNumber(const char* name) {
  // The digits after the last blank count: "ax$4 2" gives 2. A name without a blank gives 0.
  const char* blank = std::strrchr(name, ' ');
  return blank ? static_cast<std::size_t>(std::strtoul(blank + 1, nullptr, 10)) : 0;
}

// A compiler variable keeps being one; an object kept in memory, or one whose address the
// body takes, stays where pointers may reach it.
std::uint8_t freshKind(const VariableEntry& v) {
  return v.kind == VT_AddressTaken || v.kind == VT_InMemory ? v.kind : static_cast<std::uint8_t>(VT_Temporary);
}

struct Fresh {
  const char* name;
  std::uint16_t variable;
};

// Looks at the direct calls of the saved body only. A longer cycle is found further down, when a
// nested expansion is checked against the active list that has grown by then.
bool callsActiveFunction(Pass1& p, const InlineRecord& r) {
  const std::vector<InlineRecord*>& active = state(p).active;
  for (const OperandNode& n : r.body.nodes) {
    if (!isCall(&n)) continue;
    const SymbolRecord* f = calledFunction(&n);
    if (!f) continue;
    if (f == r.symbol || f == p.functions.symbol) return true;
    if (std::any_of(active.begin(), active.end(), [&](const InlineRecord* a) { return a->symbol == f; })) return true;
  }
  return false;
}

// Recursion stops an expansion unless the Inlinerecursionon pragma lets the depth stop it.
bool recursive(Pass1& p, const InlineRecord& r) {
  if (p.pragma.inline_recursion) return false;
  const std::vector<InlineRecord*>& active = state(p).active;
  return std::find(active.begin(), active.end(), &r) != active.end() || callsActiveFunction(p, r);
}

// One copy of a saved body into the function being compiled.
class Expansion {
 public:
  // Creates the parameters' variables at once, so the caller can store arguments into them before
  // copy() runs.
  Expansion(Pass1& p, InlineRecord& r, std::size_t depth) : p_(p), r_(r), depth_(depth) {
    copier_.newNode = [this] { return compiler::pool_new_as<OperandNode>(p_.pools.pools, PK_OperandNodes); };
    copier_.newValue = [this] { return new_value_record(p_); };
    copier_.translateNode = [this](OperandNode& n) { translateNode(n); };
    copier_.translateValue = [this](ValueRecord& v) { translateValue(v); };
    const std::vector<SymbolRecord*> parameters = parametersOf(p, *r.symbol);
    for (std::size_t i = 0; i < parameters.size(); ++i) parameters_.push_back(parameterTarget(*parameters[i], i + 1));
    // The copy's statements take numbers of their own; nested copies follow them.
    statement_base_ = p.semantics.statement_number;
    // Reserves a number for each saved statement. With saved statements 10 to 14 and a current
    // number of 40, the span is 5 and the current number moves to 45.
    const unsigned span = r.body.last_statement >= r.body.first_statement ? r.body.last_statement - r.body.first_statement + 1u : 1u;
    p.semantics.statement_number = static_cast<std::uint16_t>(p.semantics.statement_number + span);
    end_label_ = new_label(p);
  }

  std::size_t parameterCount() const { return parameters_.size(); }
  const SemanticEntry& parameter(std::size_t i) const { return parameters_[i]; }

  // The body's blocks follow the current one; the block after them is current at the end.
  void copy() {
    // Stays on the active list for as long as its blocks are copied, so that nested calls can
    // recognise a recursion; push and pop must stay paired.
    state(p_).active.push_back(&r_);
    const SavedBody& body = r_.body;
    const std::uint16_t entry = current_block(p_);
    // A nested expansion adds blocks while one saved block is copied. Edges into the saved block
    // therefore go to first, edges out of it leave from last.
    std::vector<std::uint16_t> first(body.blocks.size()), last(body.blocks.size());
    for (std::size_t k = 0; k < body.blocks.size(); ++k) {
      first[k] = start_block(p_);
      if (k == 0 && entry) add_flow_edge(p_, first[k], entry);
      copyBlock(body.blocks[k]);
      last[k] = current_block(p_);
    }
    // A second pass, because a successor may lie later in the layout and has no block number until
    // all blocks are copied.
    for (std::size_t k = 0; k < body.blocks.size(); ++k)
      for (std::uint16_t s : body.blocks[k].successor)
        if (s) add_flow_edge(p_, first[s - 1], last[k]);
    state(p_).active.pop_back();
    start_block_after(p_);
  }

  // The variable that stands for the call's value: "@ret" of the copy.
  Fresh result(std::uint16_t size) { return fresh("@ret", savedVariable("@ret"), size); }

 private:
  // Parameters are known by their number: their internal names end in it ("aname$offset n").
  static std::string parameterKey(std::size_t number) { return "a " + std::to_string(number); }

  SemanticEntry parameterTarget(SymbolRecord& a, std::size_t number) {
    const VariableEntry* saved = savedVariable(a.name);
    SemanticEntry e;
    load_symbol_operand(p_, a, e);
    e.symbol = nullptr;
    // The variable must accept the argument by an ordinary assignment even if the parameter was
    // declared const.
    e.flags &= ~(EF_Const | EF_Volatile | EF_ReadOnly | (3u << EF_StorageShift) | EF_RegisterAttribute);
    e.lvalue = 1;
    e.name = new_temporary_name(p_);
    find_variable_node(p_, e);
    e.node = p_.semantics.current_node;
    e.value = p_.semantics.current_value;
    e.value->flags &= ~(VF_Const | VF_ConstObject | VF_Volatile);
    e.value->variable = variable_number(p_, e.name, entry_size(p_, e), saved ? freshKind(*saved) : std::uint8_t{VT_Temporary});
    // Entered under the parameter's number, so that the body's uses of it, met later by
    // translateValue, resolve to this same variable.
    names_[parameterKey(number)] = {e.name, e.value->variable};
    return e;
  }

  const VariableEntry* savedVariable(const char* name) const {
    for (const VariableEntry& v : r_.body.variables)
      if (name && std::strcmp(v.name, name) == 0) return &v;
    return nullptr;
  }

  const VariableEntry* savedVariable(std::uint16_t number) const {
    return number && number <= r_.body.variables.size() ? &r_.body.variables[number - 1u] : nullptr;
  }

  // The first request for a key creates the variable and later ones return it. A saved entry's
  // size takes precedence over the size passed in.
  Fresh fresh(const std::string& key, const VariableEntry* saved, std::uint16_t size) {
    if (auto it = names_.find(key); it != names_.end()) return it->second;
    const char* t = new_temporary_name(p_);
    const std::uint16_t number = variable_number(p_, t, saved ? saved->size : size, saved ? freshKind(*saved) : std::uint8_t{VT_Temporary});
    return names_[key] = {t, number};
  }

  // Parameters, locals, compiler variables and "@ret" belong to the copy; static and
  // external objects are the same objects.
  static bool ownName(const char* name) { return name[0] == 'a' || name[0] == 'l' || name[0] == '@'; }

  // With first_statement 10 and a base of 40, saved statement 12 becomes 42.
  std::uint16_t statement(std::uint16_t saved) const {
    return static_cast<std::uint16_t>(statement_base_ + (saved - r_.body.first_statement));
  }

  // Names that belong to the copy get new variables, "$T" results get new result names, and other
  // objects keep their name but need an entry in the current function's variable table.
  void translateValue(ValueRecord& v) {
    v.statement = statement(v.statement);
    if (!v.name) return;
    // A local's record may carry its source name; its symbol has the internal one.
    const char* name = v.symbol && !is_function(*v.symbol) ? internal_name(*v.symbol) : v.name;
    if (ownName(name)) {
      const std::string key = name[0] == 'a' ? parameterKey(parameterNumber(name)) : std::string(name);
      const Fresh f = fresh(key, savedVariable(v.variable), v.size);
      v.name = f.name;
      v.variable = f.variable;
      v.symbol = nullptr;
    } else if (v.name[0] == '$' && v.name[1] == 'T') {
      // Result names are never given twice.
      auto it = results_.find(v.name);
      v.name = it != results_.end() ? it->second : (results_[v.name] = new_result_name(p_));
    } else if (v.variable) {
      // The saved number counts in the table of the inlined function and means nothing here, so
      // the object is looked up again by name with its saved size and kind.
      const VariableEntry* saved = savedVariable(v.variable);
      v.variable = saved ? variable_number(p_, v.name, saved->size, saved->kind) : 0;
    }
  }

  // Control nodes hold their label number in uses. Whichever comes first, label or jump, creates
  // the new number and the other finds it in labels_; the return label becomes end_label_.
  void translateNode(OperandNode& n) {
    if (n.node_class != NC_Control || n.op == CC_Return) return;
    if (n.uses == r_.body.return_label) {
      n.uses = end_label_;
      return;
    }
    auto it = labels_.find(n.uses);
    n.uses = it != labels_.end() ? it->second : (labels_[n.uses] = new_label(p_));
  }

  void appendItem(OperandNode* tree, const TreeItem& from) {
    TreeItem* t = append_tree_item(p_, tree);
    if (t) t->sequence = statement(from.sequence);
  }

  // Argument items are held back until the item after them shows whether they become parameter
  // values of a nested copy or ordinary arguments of a call that stays.
  void copyBlock(const SavedBlock& block) {
    std::vector<const TreeItem*> arguments;
    auto flushArguments = [&] {
      for (const TreeItem* a : arguments) appendItem(copier_.node(a->tree), *a);
      arguments.clear();
    };
    for (const TreeItem& item : block.items) {
      const OperandNode* root = item.tree;
      // The copy must run on into the code after the call, so the return itself is dropped.
      if (isControl(root, CC_Return)) continue;
      if (isArgument(root)) {
        arguments.push_back(&item);
        continue;
      }
      // A refusal comes before anything is copied, so the arguments are still complete and are
      // written in order ahead of the call.
      if (isCall(root) && expandNested(item, arguments)) {
        arguments.clear();
        continue;
      }
      flushArguments();
      appendItem(copier_.node(root), item);
    }
    flushArguments();
  }

  // A call of the copied body is expanded in turn while the depth allows.
  bool expandNested(const TreeItem& item, const std::vector<const TreeItem*>& arguments) {
    const OperandNode* call = item.tree;
    const SymbolRecord* f = calledFunction(call);
    InlineRecord* r = f ? recordOf(p_, f) : nullptr;
    if (!r) return false;
    if (!(r->state & IS_Saved)) {
      notExpanded(p_, *r);
      return false;
    }
    // depth_ is 0 for a call in the source. With an inline depth of 3, a call in that copy is
    // expanded (0 + 2 < 3), but one inside the nested copy is not (1 + 2 >= 3). Depths 1 and 2
    // expand the outer call alone. No warning is given for this stop.
    if (depth_ + 2 >= p_.pragma.inline_depth) {
      markUnexpanded(*r);
      return false;
    }
    if (recursive(p_, *r)) {
      notExpanded(p_, *r);
      return false;
    }
    Expansion inner(p_, *r, depth_ + 1);
    for (const TreeItem* a : arguments) {
      const std::size_t n = a->tree->argument;
      if (!n || n > inner.parameterCount()) continue;
      // The argument's tree belongs to the outer body, so this copy's copier translates it; only
      // the added name comes from the inner one. Argument numbers count from 1.
      OperandNode* value = copier_.node(a->tree->left);
      giveName(value, inner.parameter(n - 1), statement(a->sequence));
      appendItem(value, *a);
    }
    inner.copy();
    // Further records on the call's value are the names it is also stored under. They move to a
    // read of the result variable; without them no read is made.
    if (call->value->next) {
      const Fresh result = inner.result(call->value->size);
      OperandNode* read = compiler::pool_new_as<OperandNode>(p_.pools.pools, PK_OperandNodes);
      read->node_class = NC_Variable;
      read->uses = 1;
      read->value = new_value_record(p_);
      *read->value = *call->value;
      ValueRecord& v = *read->value;
      v.name = result.name;
      v.variable = result.variable;
      v.kind = VK_Variable;
      v.symbol = nullptr;
      v.statement = statement(item.sequence);
      v.next = copier_.value(call->value->next);
      appendItem(read, item);
    }
    return true;
  }

  // The value is stored into the parameter's variable too.
  void giveName(OperandNode* value, const SemanticEntry& target, std::uint16_t stamp) {
    ValueRecord* record = copy_value_record(p_, *target.value);
    record->next = nullptr;
    record->statement = stamp;
    record->flags &= ~VF_Stored;
    record->kind = VK_Variable;
    record->name = target.name;
    // The name goes to the end of the chain, so the value's own record and the names it already
    // has stay in front.
    ValueRecord** link = &value->value->next;
    while (*link) link = &(*link)->next;
    *link = record;
  }

  Pass1& p_;
  InlineRecord& r_;
  std::size_t depth_;
  std::uint16_t end_label_ = 0;
  std::uint16_t statement_base_ = 0;
  std::vector<SemanticEntry> parameters_;
  std::map<std::string, Fresh> names_;
  std::map<std::string, const char*> results_;
  std::map<std::uint16_t, std::uint16_t> labels_;
  // Its functions capture this, so an Expansion must not be copied or moved.
  TreeCopier copier_;
};

bool expansionAllowed(const Pass1& p) {
  return !option_given(p, O_Od) && p.pragma.inline_depth != 0 && p.diag.errors == 0;
}

// Where the blocks of a copy would come between the parts of a construct still being read:
// the right operand of "&&" or "||", the branches of "?:", jumping code.
bool insideSplitConstruct(const Pass1& p) {
  const FlowState& f = p.semantics.flow;
  return !f.right_operands.empty() || !f.conditionals.empty() || f.emitting_condition;
}

// The call's value, read from the copy's result variable.
void pushResult(Pass1& p, Expansion& x, SemanticEntry f) {
  SemanticEntry result = f;
  // The function derivation takes 3 bytes; what follows describes the returned type. A length of 3
  // leaves 0, a plain base type.
  result.descriptor_length = static_cast<std::uint16_t>(f.descriptor_length > 3 ? f.descriptor_length - 3 : 0);
  result.descriptor = result.descriptor_length ? f.descriptor + 3 : nullptr;
  result.lvalue = 0;
  result.symbol = nullptr;
  result.flags &= ~(EF_Const | EF_Volatile | EF_RegisterAttribute | (3u << EF_StorageShift) | OPF_Noreg | EF_BitField |
                    EF_NarrowField | EF_ValueUsed);
  result.flags |= EF_SideEffect;
  if (result.descriptor_length) result.flags |= EF_Unsigned;
  // A void call still pushes an entry, without node or value, because the caller has already
  // removed the function and its arguments from the stack.
  if (!result.descriptor_length && entry_base(result) == BT_Void) {
    result.node = nullptr;
    result.value = nullptr;
    result.name = nullptr;
  } else {
    const Fresh r = x.result(entry_size(p, result));
    result.name = r.name;
    find_variable_node(p, result);
    result.node = p.semantics.current_node;
    result.value = p.semantics.current_value;
    result.value->variable = r.variable;
    result.value->flags &= ~(VF_Const | VF_ConstObject);
  }
  push_operand(p, result);
}

}  // namespace

void record_inline_candidate(Pass1& p, SymbolRecord* symbol) {
  // Candidates are taken at file level only, while no function is being compiled.
  if (option_given(p, O_Od) || p.functions.symbol || !symbol || symbol->pragma_kind != PA_Inline || !is_function(*symbol))
    return;
  if (recordOf(p, symbol)) return;
  // by_symbol and the callee lists keep pointers to the records, so the container must not move
  // them when it grows.
  InlineRecord& r = state(p).records.emplace_back();
  r.symbol = symbol;
  state(p).by_symbol[symbol] = &r;
}

void note_function_name(Pass1& p, const SymbolRecord& s, bool called) {
  if (called) return;
  // Its address is taken: the function itself is needed.
  if (InlineRecord* r = recordOf(p, &s)) markUnexpanded(*r);
}

// function and first are stack positions; the arguments run from first to the top. On true they
// are replaced by one result entry. On false the stack is unchanged and the call has yet to be
// generated.
bool expand_inline_call(Pass1& p, std::size_t function, std::size_t first) {
  const SemanticEntry f = p.semantics.stack.entries[function];
  if (!f.symbol || !f.descriptor_length || f.descriptor[0] != DV_Function || !is_function(*f.symbol)) return false;
  InlineRecord* r = recordOf(p, f.symbol);
  if (!r) return false;
  if (readingPragmaFunction(p)) {
    // Inside a candidate, calls stay calls so that the saved trees can be expanded later at a
    // depth known then. The callees are noted once each for keep_inline_body.
    std::vector<InlineRecord*>& calls = state(p).calls_read;
    if (std::find(calls.begin(), calls.end(), r) == calls.end()) calls.push_back(r);
    return false;
  }
  if (!expansionAllowed(p)) {
    markUnexpanded(*r);
    return false;
  }
  if (!(r->state & IS_Saved) || insideSplitConstruct(p) || recursive(p, *r)) {
    notExpanded(p, *r);
    return false;
  }
  // Copied out first, as cut_operands removes these entries and the assignments below reuse the
  // stack.
  const std::vector<SemanticEntry> arguments(p.semantics.stack.entries.begin() + static_cast<std::ptrdiff_t>(first),
                                             p.semantics.stack.entries.end());
  cut_operands(p, function);
  Expansion x(p, *r, 0);
  // The arguments are assigned to the parameters' variables, in order, as "=" converts.
  for (std::size_t i = 0; i < arguments.size() && i < x.parameterCount(); ++i) {
    push_operand(p, x.parameter(i));
    push_operand(p, arguments[i]);
    assign_operands(p);
    cut_operands(p, function);
  }
  x.copy();
  pushResult(p, x, f);
  // The copy has added blocks and stores, so operands cached before it must not be reused after
  // it.
  clear_operand_cache(p);
  return true;
}

// True means that the trees were saved and the function's code is to be held back instead of
// written. It also resets the per-function state, so it is needed after functions that are no
// candidates too.
bool keep_inline_body(Pass1& p) {
  InlineState& st = state(p);
  InlineRecord* r = recordOf(p, p.functions.symbol);
  const bool keep = r && !(r->state & IS_Saved) && !option_given(p, O_Od) && !isVariadic(p, *r->symbol) && inlinable(p);
  if (keep) {
    saveBody(p, *r);
    // The held text contains real calls of these functions; they become needed once that text is
    // written.
    r->callees = st.calls_read;
    r->held = true;
  } else if (r) {
    // Compiled in place: its calls of candidates stay calls.
    for (InlineRecord* c : st.calls_read) {
      // A function's call of itself needs no mark, since its code is being written anyway.
      if (c == r && !p.pragma.inline_recursion) continue;
      if (p.pragma.inline_depth) report_warning(p, W8035, {c->symbol->name});
      markUnexpanded(*c);
    }
  }
  st.calls_read.clear();
  st.has_switch = false;
  return keep;
}

// Lets write produce the function's code as usual, but into memory, by exchanging the code stream
// for its duration.
void hold_function_block(Pass1& p, void (*write)(Pass1&)) {
  InlineRecord* r = recordOf(p, p.functions.symbol);
  if (!r) internal_error(p);
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  if (!memory) report_fatal(p, F1003);
  // A reference to the stream pointer itself, so the swap redirects whatever writes through that
  // slot. The second swap must come before the close, or the slot would keep a closed stream.
  std::FILE*& code = p.outputs.scratch[SS_Code].stream;
  std::swap(code, memory);
  write(p);
  std::swap(code, memory);
  // The error flag has to be read before fclose, while buffer and size are final only after it.
  const bool failed = std::ferror(memory) != 0;
  std::fclose(memory);
  if (failed) report_fatal(p, F1003);
  r->text.assign(buffer, size);
  std::free(buffer);
}

// Repeats until a round writes nothing, because writing one function can make an earlier record
// needed. If B calls A and only B is marked, round one passes A and writes B, round two writes A,
// round three ends the loop. IS_Emitted keeps a text from being written twice.
void emit_deferred_functions(Pass1& p) {
  for (bool added = true; added;) {
    added = false;
    for (InlineRecord& r : state(p).records) {
      if (!r.held || (r.state & IS_Emitted) || !(r.state & (IS_Called | IS_Unexpanded))) continue;
      std::fwrite(r.text.data(), 1, r.text.size(), code_stream(p));
      r.state |= IS_Emitted;
      added = true;
      for (InlineRecord* c : r.callees) markUnexpanded(*c);
    }
  }
}

}  // namespace yelta
