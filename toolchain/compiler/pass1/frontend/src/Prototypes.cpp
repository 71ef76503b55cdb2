#include "Prototypes.h"

#include <string>

#include "CrashGuard.h"
#include "Diag.h"
#include "Outputs.h"
#include "ParameterLists.h"
#include "Pass1.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

std::string baseType(Pass1& p, const SymbolRecord& s) {
  std::string out;
  if (s.flags & SF_Volatile) out += "volatile ";
  if (s.flags & SF_Const) out += "const ";
  if (s.flags & SF_Unsigned) out += "unsigned ";
  switch (base_class_of(s)) {
    case BC_Long: out += "long"; break;
    case BC_Float: out += "float"; break;
    case BC_Void: out += "void"; break;
    case BC_Char: out += "char"; break;
    case BC_Double: out += (s.flags & SF_LongDouble) ? "long double" : "double"; break;
    case BC_Struct:
    case BC_Union: {
      out += base_class_of(s) == BC_Struct ? "struct " : "union ";
      const SymbolRecord* tag = tag_record(p, s.tag).symbol;
      if (tag) out += tag->name + 1;
      break;
    }
    default: out += (s.flags & SF_Short) ? "short" : "int";
  }
  return out + " ";
}

std::string ownMemoryQualifier(Pass1& p, const SymbolRecord& s) {
  std::string out;
  if ((s.attributes & SA_Near) && (s.attributes & (SA_ImplicitNearOwn | SA_ImplicitNearFirst)) != SA_ImplicitNearOwn)
    out = "__near ";
  else if (s.attributes & SA_Far) out = "__far ";
  else if (s.attributes & SA_Huge) out = "__huge ";
  // The __noreg that a variable argument list brings is not written: the "..." says it.
  const bool plainFunction = s.descriptor_length == 3 && s.descriptor[0] == DV_Function;
  if (plainFunction && (s.attributes & SA_Noreg) && std::string_view(s.name) != "main" &&
      !parameter_list_record(p, get_le16(s.descriptor + 1)).variadic)
    out += "__noreg ";
  return out;
}

std::string pointerQualifiers(const SymbolRecord& s, std::uint8_t q) {
  std::string out;
  if (q & Q_Volatile) out += "volatile ";
  if (q & Q_Const) out += "const ";
  if (q & Q_Noreg) out += "__noreg ";
  if ((q & Q_Near) && !(s.attributes & (SA_ImplicitNearOwn | SA_ImplicitNearFirst))) out += "__near ";
  else if (q & Q_Far) out += "__far ";
  else if (q & Q_Huge) out += "__huge ";
  return out;
}

std::string declaration(Pass1& p, const SymbolRecord& s);

std::string parameterList(Pass1& p, std::uint16_t index) {
  const ParameterListRecord& r = parameter_list_record(p, index);
  const SymbolRecord* first = r.parameters ? r.parameters : r.defined_parameters;
  if (!first || is_lone_void(first)) return "(void)";
  std::string out = "(";
  for (const SymbolRecord* a = first; a; a = a->next) {
    out += declaration(p, *a);
    if (a->next) out += ",";
  }
  if (r.variadic) out += ",...";
  return out + ")";
}

// The declarator from the name outwards: each derivation wraps the text so far.
std::string declarator(Pass1& p, const SymbolRecord& s) {
  std::string text = s.name ? s.name : "";
  std::uint8_t previous = DV_None;
  for (std::size_t i = 0; i < s.descriptor_length; i += entry_length(s.descriptor[i])) {
    const std::uint8_t code = s.descriptor[i];
    if (code == DV_Pointer) {
      text.insert(0, pointerQualifiers(s, s.descriptor[i + 1])).insert(0, 1, '*');
    } else {
      if (previous == DV_Pointer) text.insert(0, 1, '(').append(1, ')');
      const std::uint16_t value = get_le16(s.descriptor + i + 1);
      if (code == DV_Array) text.append(1, '[').append(value ? std::to_string(value) : std::string()).append(1, ']');
      else text += parameterList(p, value);
    }
    previous = code;
  }
  return text;
}

std::string declaration(Pass1& p, const SymbolRecord& s) {
  return baseType(p, s) + ownMemoryQualifier(p, s) + declarator(p, s);
}

}  // namespace

void open_prototype_file(Pass1& p) {
  if (!open_output(p, p.outputs.prototypes, p.source.base + ".pro", CS_PrototypeTemp)) option_fatal(p, F0051);
}

void write_prototype(Pass1& p, const SymbolRecord& function) {
  std::FILE* out = p.outputs.prototypes.stream();
  if (!out) return;
  const std::string storage = storage_of(function) == SC_Static ? "static\t" : "extern\t";
  std::fprintf(out, "%s%s;\n", storage.c_str(), declaration(p, function).c_str());
}

}  // namespace yelta
