// Casts: a chain built from the type name and its stars, judged against the operand's
// current type before it replaces the operand's type chain.
#include "ExpTypes.h"

namespace lumevo {
namespace {

int addChain(CastChain chain) {
  auto& casts = expState().casts;
  casts.push_back(std::move(chain));
  return static_cast<int>(casts.size()) - 1;
}

CastChain* chainAt(int index) {
  auto& casts = expState().casts;
  return index >= 0 && static_cast<std::size_t>(index) < casts.size() ? &casts[static_cast<std::size_t>(index)] : nullptr;
}

Hierarchy basic(int code, WORD tag = 0) { return Hierarchy{H_BASIC, static_cast<WORD>(code), tag, 0}; }

bool castAllowed(const ExpOperand& op, const CastChain& cast) {
  const Hierarchy* prior = currentElement(op);
  const Hierarchy* base = cast.elements.size() > static_cast<std::size_t>(cast.stars)
                              ? &cast.elements[static_cast<std::size_t>(cast.stars)]
                              : nullptr;
  bool toEnum = isBasic(base, C_ENUM);
  if (isStructOrUnion(prior)) return false;
  if (!prior || prior->kind == H_BASIC) return !((isStructOrUnion(base) && cast.stars == 0) || (toEnum && cast.stars > 0));
  if (prior->kind == H_FUNCTION) return cast.stars == 0;
  return !toEnum;
}

}  // namespace

int castBasic(int code) {
  CastChain chain;
  chain.elements.push_back(basic(code));
  return addChain(std::move(chain));
}

int castTag(int code, const ExpSemantic& ident) {
  ExpState& s = expState();
  CastChain chain;
  CString name(s.text.substr(static_cast<std::size_t>(ident.pos), static_cast<std::size_t>(ident.len)));
  BOOL found = FALSE;
  if (s.store)
    found = code == C_STRUCT  ? s.store->findStruct(name, s.codeAddress)
            : code == C_UNION ? s.store->findUnion(name, s.codeAddress)
                              : s.store->findEnum(name, s.codeAddress);
  chain.valid = found != FALSE;
  if (found) {
    chain.elements.push_back(basic(code, s.store->getSuUnEnumRecord()->typeId));
    chain.unit = s.store->currentCUnit();
  }
  return addChain(std::move(chain));
}

int castTypedef(int typedefIndex) {
  auto& typedefs = expState().typedefs;
  CastChain chain;
  chain.valid = typedefIndex >= 0 && static_cast<std::size_t>(typedefIndex) < typedefs.size();
  if (chain.valid) {
    const resultVarRecord& record = typedefs[static_cast<std::size_t>(typedefIndex)];
    for (POSITION pos = record.type.GetHeadPosition(); pos;) chain.elements.push_back(record.type.GetNext(pos));
    chain.unit = record.unit;
    chain.valid = !chain.elements.empty();
  }
  return addChain(std::move(chain));
}

int castStars(int index, int stars) {
  CastChain* chain = chainAt(index);
  if (!chain) return -1;
  chain->stars = stars;
  chain->elements.insert(chain->elements.begin(), static_cast<std::size_t>(stars), Hierarchy{H_POINTER, 0, 0, 0});
  return index;
}

int cCast(int chainIndex, int operand) {
  ExpOperand* x = operandAt(operand);
  CastChain* cast = chainAt(chainIndex);
  if (!x) return -1;
  if (!cast || !cast->valid || !castAllowed(*x, *cast)) return failWith(EXP_ERR_CAST);
  ExpOperand r = *x;
  if (isPointerLike(*x) && cast->stars == 0) {
    // A pointer or array cast to a plain type becomes its value (an array: its address).
    std::uint64_t v = currentElement(*x)->kind == H_ARRAY ? x->address : x->value;
    r.cls = OPERAND_VALUE;
    r.storage = STORAGE_COMPUTED;
    const Hierarchy& to = cast->elements.front();
    r.value = to.kind == H_BASIC ? trimToBasic(v, to.value1) : v;
  }
  r.type = cast->elements;
  r.level = 0;
  r.subscripts.clear();
  r.steps.clear();
  if (cast->unit) r.var.unit = cast->unit;
  return addOperand(std::move(r));
}

}  // namespace lumevo
