/*
 * Keeps the macro table as hash chains owned through unique_ptr, and fills it with the predefined
 * and command-line macros. Insertion does not look for an existing name, so callers must look up
 * and remove first. The predefined macros have to be entered before the command-line ones, whose
 * check for a negative kind protects them from redefinition.
 */
#include "Macros.h"

#include "Diag.h"
#include "Pass1.h"

namespace yelta {

MacroEntry* lookup_macro(Pass1& p, std::string_view name) {
  for (MacroEntry* m = p.macros.buckets[hash_name(name)].get(); m; m = m->next.get())
    if (m->name == name) return m;
  return nullptr;
}

// A duplicate name would hide the older entry, and removing it would bring the older one back. The
// returned reference stays valid until the entry is removed, since later insertions move only the
// owning pointer.
MacroEntry& insert_macro(Pass1& p, std::string name, std::string body, std::int16_t kind,
                         std::vector<std::string> parameters) {
  auto entry = std::make_unique<MacroEntry>();
  // The bucket is found before name is moved from; hashing afterwards would read an emptied
  // string.
  std::unique_ptr<MacroEntry>& head = p.macros.buckets[hash_name(name)];
  entry->name = std::move(name);
  entry->body = std::move(body);
  entry->kind = kind;
  entry->parameters = std::move(parameters);
  entry->next = std::move(head);
  head = std::move(entry);
  return *head;
}

void remove_macro(Pass1& p, std::string_view name) {
  // Walking the owning links rather than the entries lets the head and the middle of a chain be
  // unlinked alike. An unknown name changes nothing.
  std::unique_ptr<MacroEntry>* link = &p.macros.buckets[hash_name(name)];
  while (*link) {
    if ((*link)->name == name) {
      *link = std::move((*link)->next);
      return;
    }
    link = &(*link)->next;
  }
}

void clear_macros(Pass1& p) {
  for (std::unique_ptr<MacroEntry>& head : p.macros.buckets) {
    // Unlinked one by one, so that a long chain never recurses in its destructor.
    while (head) head = std::move(head->next);
  }
}

bool macro_counts_as_defined(const MacroEntry& m) {
  if (m.kind == MK_Defined) return false;
  if (m.kind == MK_Fixed) return m.body != m.name;
  return true;
}

namespace {

std::string inQuotes(std::string_view text) { return std::string("\"").append(text).append("\""); }

// The entry is made even when the condition fails, with its own name as body: __MS__ under another
// memory model has the body "__MS__". The name is thus still found in the table, and a
// command-line definition of it is refused.
void defineFixed(Pass1& p, const char* name, bool holds, std::string text = "1") {
  insert_macro(p, name, holds ? std::move(text) : std::string(name), MK_Fixed);
}

}  // namespace

void define_predefined_macros(Pass1& p) {
  const OptionState& o = p.options;
  // These bodies are empty because the kind alone tells the macros apart.
  insert_macro(p, "__LINE__", "", MK_Line);
  insert_macro(p, "__FILE__", "", MK_File);
  insert_macro(p, "__DATE__", "", MK_Date);
  insert_macro(p, "__TIME__", "", MK_Time);
  insert_macro(p, "__STDC__", "", MK_Stdc);
  insert_macro(p, "defined", "", MK_Defined);
  defineFixed(p, "__TARN__", true);
  defineFixed(p, "__ARCHITECTURE__", true, inQuotes(option_value(p, O_T)));
  defineFixed(p, "__VERSION__", true, inQuotes(o.by_driver ? "Ver.3.41" : "Ver.3.41.8"));
  defineFixed(p, "__MS__", o.memory_model == 1);
  defineFixed(p, "__ML__", option_given(p, O_ML));
  defineFixed(p, "__NEAR__", o.data_access == 1);
  defineFixed(p, "__FAR__", option_given(p, O_far));
  defineFixed(p, "__DEBUG__", option_given(p, O_SD));
  defineFixed(p, "__UNSIGNEDCHAR__", option_given(p, O_J));
  defineFixed(p, "__NOROMWIN__", option_given(p, O_NOWIN));
  defineFixed(p, "__NOFAR__", option_given(p, O_nofar));
}

void apply_command_line_macros(Pass1& p) {
  for (const CommandLineMacro& d : p.options.macros) {
    if (MacroEntry* m = lookup_macro(p, d.name)) {
      if (m->kind < 0) {
        report_command_line_warning(p, W2002, {d.name});
        continue;
      }
      // Repeating the same definition is silent. With A as 1 and then as 2, W2005 is reported and
      // the old entry removed, so the last one holds.
      if (m->kind == MK_Object && m->body == d.replacement) continue;
      report_command_line_warning(p, W2005, {d.name});
      remove_macro(p, d.name);
    }
    insert_macro(p, d.name, d.replacement, MK_Object);
  }
}

}  // namespace yelta
