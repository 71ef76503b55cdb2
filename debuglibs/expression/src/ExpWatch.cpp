// The watch record of a C operand: its class, its type as text (built by walking the
// type chain against the levels already consumed), its address, value, members and
// enumerator name.
#include <algorithm>
#include <string>

#include "ExpTypes.h"
#include "platform/Text.h"

namespace lumevo {
namespace {

// What the first level not yet consumed turned out to be. A function met after at least one level
// overrides the earlier state.
enum WalkState { WALK_NONE, WALK_ARRAY, WALK_POINTER, WALK_FUNCTION_POINTER };

// Collects what one pass over the type chain finds. levels counts the array and pointer levels,
// and consumed those already taken by subscripts and dereferences. tag points into the operand's
// own chain, so a Walk must not outlive its operand.
struct Walk {
  int levels = 0;
  std::size_t consumed = 0;
  WalkState state = WALK_NONE;
  std::string base, declarator, second;
  int baseCode = -1;  // basic type code of the last basic element
  const Hierarchy* tag = nullptr;  // struct, union or enum element
};

// Type numbers and names for the signed and unsigned variants; both are equal where the sign makes
// no difference.
struct BasicName {
  int signedType, unsignedType;
  const char* signedText;
  const char* unsignedText;
};
// By basic type code; struct, union, enum and typedef are named apart.
constexpr BasicName kBasicNames[] = {
    {21, 33, "char", "unsigned char"}, {22, 34, "int", "unsigned int"}, {23, 35, "long", "unsigned long"},
    {24, 24, "float", "float"},        {25, 25, "double", "double"},    {26, 26, "", ""},
    {27, 27, "", ""},                  {28, 28, "void", "void"},        {29, 36, "short", "unsigned short"},
    {30, 30, "long double", "long double"},
};

bool tagName(const ExpOperand& op, const Hierarchy& h, std::string& name) {
  resultSuUnEnumRecord tag;
  std::vector<resultVarRecord> members;
  // A tag the store does not know makes the whole watch fail, through walkBasic and walkChain.
  if (!findTag(h.value1, h.value2, op.var.unit, tag, members)) return false;
  name = tag.tagName.str();
  return true;
}

bool walkBasic(const ExpOperand& op, const Hierarchy& h, Walk& walk, watchResult& w) {
  int code = h.value1;
  walk.baseCode = code;
  std::string name;
  if (code == C_STRUCT || code == C_UNION || code == C_ENUM) {
    if (!tagName(op, h, name)) return false;
    walk.tag = &h;
    w.type = code == C_STRUCT ? 26 : code == C_UNION ? 27 : 31;
    // Only a first classification by the base type; fillObject and fillCWatch refine it once the
    // remaining levels are known.
    w.resultClass = code == C_ENUM ? 10 : 8;
    walk.base = code == C_ENUM ? "enum " + name : name;
  } else if (code == C_TYPEDEF) {
    w.type = 32;
  } else if (static_cast<std::size_t>(code) < std::size(kBasicNames)) {
    const BasicName& b = kBasicNames[code];
    bool isSigned = (op.var.attrFlags & ATTR_SIGNED) != 0;
    w.type = isSigned ? b.signedType : b.unsignedType;
    walk.base = isSigned ? b.signedText : b.unsignedText;
  }
  // A bit field shows its width after the type, so a size of 3 gives "unsigned int : 3".
  if (op.var.attrFlags & ATTR_BIT_FIELD) walk.base += platform::format(" : %d", static_cast<int>(op.var.size));
  return true;
}

// Counts a level; true when it is the first level not consumed yet.
bool countLevel(Walk& walk) { return static_cast<std::size_t>(++walk.levels) == walk.consumed + 1; }

// Elements run from the outermost level to the base type, and levels already consumed leave no
// trace in the text. For int a[3][4] with one subscript, level 1 is skipped and level 2 adds "[4]"
// and sets dimension 4, which gives "int[4]".
bool walkChain(const ExpOperand& op, Walk& walk, watchResult& w) {
  walk.consumed = op.subscripts.size();
  for (const Hierarchy& h : op.type) {
    switch (h.kind) {
      case H_BASIC:
        if (!walkBasic(op, h, walk, w)) return false;
        break;
      case H_ARRAY: {
        bool first = countLevel(walk);
        // After pointer arithmetic an array is shown as a pointer, so its levels print as stars
        // instead of dimensions.
        if (!op.steps.empty())
          walk.declarator += "*";
        else if (static_cast<std::size_t>(walk.levels) > walk.consumed)
          walk.declarator += platform::format("[%u]", static_cast<unsigned>(h.value1));
        if (first && walk.state == WALK_NONE) {
          walk.state = WALK_ARRAY;
          w.dimension = h.value1;
        }
        break;
      }
      case H_FUNCTION:
        w.resultClass = 12;
        // With no level before it this is the function itself; after a level it is reached through
        // a pointer.
        if (walk.levels >= 1) walk.state = WALK_FUNCTION_POINTER;
        break;
      case H_POINTER: {
        // Pointers behind the function belong to its return type and are kept apart. Pointer,
        // function, pointer, char gives "char*(*)()".
        if (walk.state == WALK_FUNCTION_POINTER) {
          walk.second += "*";
          break;
        }
        bool first = countLevel(walk);
        if (static_cast<std::size_t>(walk.levels) > walk.consumed) walk.declarator += "*";
        if (first && walk.state == WALK_NONE && w.resultClass != 12) walk.state = WALK_POINTER;
        break;
      }
      default: break;
    }
  }
  if (walk.state == WALK_FUNCTION_POINTER) {
    // Replaces the type number that walkBasic took from the return type.
    w.type = 37;
    w.typeText = CString(walk.base + walk.second + "(" + walk.declarator + ")()");
  } else {
    w.typeText = CString(walk.base + walk.declarator);
  }
  return true;
}

void addMembers(const ExpOperand& op, const Hierarchy* tag, watchResult& w) {
  resultSuUnEnumRecord record;
  std::vector<resultVarRecord> members;
  // Unlike tagName, a missing tag is no failure here; the member list just stays as it is.
  if (!tag || !findTag(tag->value1, tag->value2, op.var.unit, record, members)) return;
  for (const resultVarRecord& m : members) w.members.AddTail(m.name);
}

// The enumerator of the enumeration whose value matches, found through the tag so that
// members and casts are named too.
void addEnumerator(const ExpOperand& op, const Hierarchy* tag, watchResult& w) {
  resultSuUnEnumRecord record;
  std::vector<resultVarRecord> members;
  if (!tag || !findTag(C_ENUM, tag->value2, op.var.unit, record, members)) return;
  // An enumerator's record keeps its constant in address. The comparison uses 32 bits and the
  // first match wins, so w.value must be set before the call.
  for (const resultVarRecord& m : members)
    if (m.address == static_cast<DWORD>(w.value)) {
      w.enumerator = m.name;
      return;
    }
}

void fillObject(const ExpOperand& op, const Walk& walk, watchResult& w) {
  // Levels still to be taken. At zero or below the operand is the base element itself, otherwise
  // it is still an array or pointer.
  int left = walk.levels - static_cast<int>(walk.consumed);
  bool stored = op.storage != STORAGE_COMPUTED;
  if (left <= 0) {
    if (w.resultClass == 8) {
      w.address = op.address;
      // A structure has no single value, so its members are listed instead.
      w.value = 0;
      addMembers(op, walk.tag, w);
    } else if (w.resultClass == 10) {
      w.address = op.address;
      w.value = op.value;
      addEnumerator(op, walk.tag, w);
    } else if (w.resultClass == 12) {
      // A function's value is its own address, and the address field is cleared.
      w.value = op.address;
      w.address = 0;
    } else {
      w.resultClass = 6;
      w.address = op.address;
      // The value is cut to the declared width, as arithmetic may have left higher bits set.
      w.value = walk.baseCode >= 0 ? trimToBasic(op.value, walk.baseCode) : op.value;
    }
  } else if (walk.state == WALK_ARRAY) {
    w.resultClass = op.steps.empty() ? 11 : 14;
    w.address = op.address;
  } else {
    // Members are listed only when one dereference reaches the structure; a pointer to a pointer
    // stays class 7.
    bool toTag = walk.state == WALK_POINTER && left == 1 && w.resultClass == 8;
    w.resultClass = toTag ? 9 : 7;
    w.value = op.value;
    // A computed pointer lies nowhere in memory, so its address is not filled in.
    if (stored) w.address = op.address;
    if (toTag) addMembers(op, walk.tag, w);
  }
}

int memoryKind(const ExpOperand& op, int reset) {
  // The register flag counts only together with frame storage, the same rule locateVariable
  // follows.
  if (isFrameStorage(op.storage)) return (op.var.attrFlags & ATTR_REGISTER) ? MEM_REGISTER : MEM_FRAME;
  if (op.storage == CDB_GLOBAL || op.storage == CDB_STATIC_GLOBAL || op.storage == CDB_STATIC_LOCAL ||
      op.storage == STORAGE_DEREFERENCED)
    return (op.var.attrFlags & ATTR_IN_DATA) ? MEM_DATA : MEM_PROGRAM;
  return reset;
}

}  // namespace

// Writes into the shared watch record, which the caller must reset first: walkChain and the code
// after it test resultClass, and a class left from an earlier operand would mislead them.
bool fillCWatch(const ExpOperand& op) {
  watchResult& w = expState().watch;
  if (op.cls == OPERAND_VALUE && op.storage == STORAGE_LABEL) {
    w.resultClass = 13;
    w.type = 28;
    w.memoryKind = MEM_PROGRAM;
    w.value = op.value;
    return true;
  }
  // An object of a storage not listed here succeeds with the record left as it was.
  static constexpr int kShown[] = {0, 1, 2, 4, 8, 256};
  if (op.cls == OPERAND_OBJECT && std::find(std::begin(kShown), std::end(kShown), op.storage) == std::end(kShown))
    return true;
  // Comparisons and logical operators give results without a type chain; they are shown as int.
  if (op.type.empty()) {
    w.resultClass = 5;
    w.type = 22;
    w.typeText = "int";
    w.value = op.value;
    return true;
  }
  Walk walk;
  if (!walkChain(op, walk, w)) return false;
  if (op.cls == OPERAND_OBJECT) {
    fillObject(op, walk, w);
  } else if (op.cls == OPERAND_ADDRESS) {
    w.value = op.address;
    w.type = 0;
    // Taking an address adds one pointer level: a structure becomes class 9 and lists its members,
    // anything else class 7. The added star completes the text built by the walk.
    w.resultClass = w.resultClass == 8 ? 9 : 7;
    w.typeText += "*";
    if (w.resultClass == 9) addMembers(op, walk.tag, w);
  } else {
    w.value = op.value;
    // Structure, enumeration and function classes from the walk stand; other values, pointers
    // included, become plain values of class 5.
    if (w.resultClass != 8 && w.resultClass != 10 && w.resultClass != 12) w.resultClass = 5;
  }
  w.memoryKind = memoryKind(op, w.memoryKind);
  return true;
}

}  // namespace lumevo
