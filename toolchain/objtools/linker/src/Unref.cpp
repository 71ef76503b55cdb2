#include "Unref.h"

#include <string_view>

#include "Link.h"
#include "Symdef.h"

namespace trel {

namespace {

bool isRoot(const LinkSymbol& s) {
  if (s.kind != SymbolKind::Segment) return false;
  // Absolute content is always linked. Its references are kept on the module's first
  // absolute segment, which may be a DATA one: every absolute segment is a root.
  if (s.name.empty()) return true;
  return s.name == "$$init_info" || s.name == "$$NINITTAB" || s.name == "$$content_of_init";
}

bool alwaysKept(std::string_view name) {
  return name == "$$init_info" || name == "$$init_info_end" || name == "$$NINITTAB" || name == "$$end_of_init";
}

// The segment part a reference leads to, or none (communals, absolute or unresolved names).
LinkSymbol* target(Link& link, const Reference& ref) {
  if (ref.baseKind != BASE_EXTERNAL) return find_segment_part(link.symbols, ref.module, ref.base);
  const auto& externals = link.moduleExternals[ref.module];
  auto it = externals.find(ref.base);
  if (it == externals.end()) return nullptr;
  LinkSymbol* symbol = find_symbol(link.symbols, it->second->name, SymbolKind::Public);
  if (!symbol || symbol->number == 0) return nullptr;
  return find_segment_part(link.symbols, symbol->module, symbol->number);
}

void markFromRoots(Link& link) {
  std::vector<LinkSymbol*> work;
  link.symbols.forEach([&](LinkSymbol& s) {
    if (isRoot(s) && !s.marked) {
      s.marked = true;
      work.push_back(&s);
    }
  });
  while (!work.empty()) {
    LinkSymbol* s = work.back();
    work.pop_back();
    for (const Reference& ref : s->references) {
      LinkSymbol* t = target(link, ref);
      if (t && !t->marked) {
        t->marked = true;
        work.push_back(t);
      }
    }
  }
}

// Lays out the linked parts of one segment name again, in chain order.
void relayout(Link& link, const std::string& name) {
  LinkSymbol* base = nullptr;
  for (LinkSymbol* s : link.symbols.chainOf(name)) {
    if (s->kind != SymbolKind::Segment || s->number == 0 || s->name != name || s->hasFlag(SEG_NOT_LINKED)) continue;
    if (!base) {
      base = s;
      base->linkFlags &= static_cast<std::uint16_t>(~SEG_PART);
      base->storage.address = base->execution.address = 0;
      base->size = base->ownSize;
      continue;
    }
    s->storage.address = s->execution.address = part_offset(base->size, s->alignment);
    base->size = s->storage.address + s->ownSize;
  }
}

}  // namespace

void remove_unreferenced_segments(Link& link) {
  markFromRoots(link);
  std::vector<std::string> changed;
  link.symbols.forEach([&](LinkSymbol& s) {
    if (s.kind != SymbolKind::Segment || s.marked || (s.type != TYPE_CODE && s.type != TYPE_TABLE) || alwaysKept(s.name))
      return;
    s.linkFlags |= SEG_NOT_LINKED;
    if (!s.name.empty()) changed.push_back(s.name);
  });
  for (const std::string& name : changed) relayout(link, name);
}

}  // namespace trel
