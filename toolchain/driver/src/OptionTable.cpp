/*
 * Scans run.args from left to right and sorts its words into options and sources. An option is
 * looked up in kOptionTable, its row's handler checks it against what came before, and it is
 * passed on either by the handler or by scanOption. Handlers that take an operand from the next
 * argument move run.position forward, so the scan goes on behind it. State shared through Run,
 * chiefly seen, source_seen and the *_given flags, is how one option learns of another, and
 * conflicts end the run through driver_fatal.
 */
#include "OptionTable.h"

#include <cctype>
#include <string>
#include <string_view>

#include "Messages.h"
#include "Run.h"
#include "Sources.h"
#include "Versions.h"
#include "compiler/OptionNumber.h"
#include "platform/CommandLine.h"
#include "platform/Path.h"

namespace tarn {

namespace {

enum Route : std::uint8_t { R_Both, R_First, R_Second };

using Handler = void (*)(Run&, std::size_t row);

// A row is known by its index: run.seen uses it, and the OptionRow values in the header must agree
// with it.
struct DriverOptionRow {
  const char* name;
  Handler handler;
  bool whole_word;  // else an operand may follow the name
  Route route;
  bool copy;        // the scanner passes the argument on after the handler
};

// Declared ahead because the handlers read the table and the table names the handlers.
extern const DriverOptionRow kOptionTable[kOptionRowCount];

const std::string& current(const Run& run) { return run.args[run.position]; }

bool lastArgument(const Run& run) { return run.position + 1 >= run.args.size(); }

void passOn(Run& run, Route route, const std::string& text) {
  if (route != R_Second) run.first_pass.push_back(text);
  if (route != R_First) run.second_pass.push_back(text);
}

void passArgument(Run& run, std::size_t row) { passOn(run, kOptionTable[row].route, current(run)); }

// The text behind the row's name; empty when the operand is the next argument, which
// must then exist.
std::string takeOperand(Run& run, std::size_t row, DriverMessage missing) {
  // The 1 skips the character before the name: "/SS100" gives "100", while "/SS" gives an empty
  // text.
  std::string text = current(run).substr(1 + std::string_view(kOptionTable[row].name).size());
  if (text.empty() && lastArgument(run)) driver_fatal(run, missing);
  return text;
}

// Moves the scan itself forward, so the operand is not taken for a source or an option afterwards.
const std::string& nextArgument(Run& run) { return run.args[++run.position]; }

// The operand of a row that passes "/X" alone when the operand stands in the next
// argument, then the argument that holds the operand.
std::string operandPassedOn(Run& run, std::size_t row, DriverMessage missing) {
  std::string operand = takeOperand(run, row, missing);
  if (operand.empty()) {
    // Must come before nextArgument, which changes what current returns. "/SS" "100" is thus
    // passed on as two words and "/SS100" as one.
    passOn(run, kOptionTable[row].route, current(run));
    operand = nextArgument(run);
  }
  passArgument(run, row);
  return operand;
}

std::uint32_t decimalOperand(Run& run, const std::string& operand, DriverMessage notDecimal) {
  std::optional<std::uint32_t> n = compiler::decimal_option_value(operand);
  if (!n) driver_fatal(run, notDecimal);
  return *n;
}

// The cast matters: isalpha and isalnum are undefined for negative values, which a plain char may
// hold.
bool identifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool isIdentifier(std::string_view text) {
  if (text.empty() || !identifierStart(text[0])) return false;
  for (char c : text)
    if (!identifierChar(c)) return false;
  return true;
}

// A marked option may be given once, and only before the first source; scanOption enforces both.
// Options whose handlers do not mark, such as /D and /W, may be repeated.
void markSeen(Run& run, std::size_t row) { run.seen[row] = true; }

// Called before the operand is taken, while current is still the option that the message has to
// name.
void checkSourceNotSeen(Run& run) {
  if (run.source_seen) driver_fatal(run, F0033, {current(run)});
}

// ---- handlers, in table order ----

void typeString(Run& run, std::size_t row) {
  // The operand only has to exist; its text is passed on without a check here.
  std::string operand = takeOperand(run, row, F0005);
  markSeen(run, row);
  if (operand.empty()) {
    passArgument(run, row);
    nextArgument(run);
  }
  passArgument(run, row);
}

void seenOnly(Run& run, std::size_t row) { markSeen(run, row); }

void optimisation(Run& run, std::size_t row) {
  if (run.seen[O_Od]) driver_fatal(run, F0020);
  // /Om and /Ot exclude each other. The same one twice never gets here, as scanOption has already
  // refused it.
  if ((row == O_Om || row == O_Ot) && (run.seen[O_Om] || run.seen[O_Ot])) driver_fatal(run, F0020);
  markSeen(run, row);
  run.optimisation_given = true;
}

// Together with the /Od test in optimisation this refuses the pair in either order.
void noOptimisation(Run& run, std::size_t row) {
  if (run.optimisation_given) driver_fatal(run, F0020);
  markSeen(run, row);
}

void memoryModel(Run& run, std::size_t row) {
  // Catches /MS followed by /ML; a repeated /MS is reported by scanOption as F0014.
  if (run.model_given) driver_fatal(run, F0016);
  markSeen(run, row);
  run.model_given = true;
}

// Each conflict tested here has its mirror in listFile, assemblyFile, calltree or prototypes, so
// the order of the two options does not matter. A new conflict needs both sides.
void preprocessing(Run& run, std::size_t row) {
  if (run.preprocess_only) driver_fatal(run, F0015);
  if (run.seen[O_LE]) driver_fatal(run, F0019);
  if (run.assembly_given) driver_fatal(run, F0045);
  if (run.seen[O_CT]) driver_fatal(run, F0018);
  if (run.seen[O_Zg]) driver_fatal(run, F0032);
  markSeen(run, row);
  run.preprocess_only = true;
}

void listFile(Run& run, std::size_t row) {
  if (run.preprocess_only) driver_fatal(run, F0019);
  markSeen(run, row);
}

// Does not mark its row, so /I may be repeated until scanSource marks it at the first source.
void includeFolder(Run& run, std::size_t row) {
  std::string operand = takeOperand(run, row, F0003);
  passArgument(run, row);
  if (operand.empty()) {
    nextArgument(run);
    passArgument(run, row);
  }
}

// An operand that reads as an option is no file name ("/CT /Om"), but a path is.
void checkCalltreeName(Run& run, const std::string& name) {
  if (name[0] == '/' && platform::isOptionWord(name)) driver_fatal(run, F0004);
}

void calltree(Run& run, std::size_t row) {
  if (run.preprocess_only) driver_fatal(run, F0018);
  markSeen(run, row);
  checkSourceNotSeen(run);
  std::string operand = takeOperand(run, row, F0004);
  if (operand.empty()) operand = nextArgument(run);
  checkCalltreeName(run, operand);
  // The first pass appends to a temporary beside the target, named when the first source runs.
  run.calltree_target = operand;
  // Keeps the index of the "/CT" entry pushed next, so entries must not be inserted before it
  // later.
  run.calltree_entry = run.first_pass.size();
  run.first_pass.push_back("/CT");
}

void stackSize(Run& run, std::size_t row) {
  markSeen(run, row);
  checkSourceNotSeen(run);
  std::uint32_t n = decimalOperand(run, operandPassedOn(run, row, F0006), F0009);
  // With the even test below, 2 to 65534 is accepted.
  if (n == 0 || n > 65535) driver_fatal(run, F0010);
  if (n % 2) driver_fatal(run, F0011);
}

void identifierLength(Run& run, std::size_t row) {
  markSeen(run, row);
  checkSourceNotSeen(run);
  std::uint32_t n = decimalOperand(run, operandPassedOn(run, row, F0007), F0012);
  // Both limits are allowed: 31 and 254 pass, 30 and 255 do not.
  if (n < 31 || n > 254) driver_fatal(run, F0013);
}

void defineMacro(Run& run, std::size_t row) {
  std::string operand = operandPassedOn(run, row, F0008);
  // Only the part before '=' must be an identifier. Without '=' find gives npos and the whole
  // operand is tested; "/D=1" has an empty name and ends with F0024.
  if (!isIdentifier(std::string_view(operand).substr(0, operand.find('=')))) driver_fatal(run, F0024);
}

void undefineMacro(Run& run, std::size_t row) {
  if (!isIdentifier(operandPassedOn(run, row, F0026))) driver_fatal(run, F0025);
}

void warningLevel(Run& run, std::size_t row) {
  if (decimalOperand(run, operandPassedOn(run, row, F0029), F0027) > 3) driver_fatal(run, F0028);
}

bool endsWarningList(const std::string& arg) {
  if (platform::isOptionWord(arg)) return true;
  const std::size_t dot = platform::extensionDot(arg);
  if (dot == std::string::npos) return false;
  const std::string_view extension = std::string_view(arg).substr(dot);
  return extension == ".c" || extension == ".C" || extension == ".h" || extension == ".H";
}

// Takes numbers up to the next option or C file name. "/Wc101 102 main.c" passes on "/Wc101" and
// "102" and leaves main.c to the scan, since only the word ahead is tested before moving.
void warningNumbers(Run& run, std::size_t row) {
  std::string operand = takeOperand(run, row, F0031);
  if (!operand.empty() && operand[0] == '/') driver_fatal(run, F0031);
  passArgument(run, row);
  while (!lastArgument(run) && !endsWarningList(run.args[run.position + 1])) {
    nextArgument(run);
    passArgument(run, row);
  }
}

void assemblyFile(Run& run, std::size_t) {
  if (run.preprocess_only) driver_fatal(run, F0045);
  // Drops "/Fa". The operand must be attached, as the next argument is never taken; a bare "/Fa"
  // leaves it empty.
  std::string operand = current(run).substr(3);
  const bool folder = !operand.empty() && (platform::isFolderSeparator(operand.back()) || platform::isFolder(operand));
  // The second member is true only for a file name, not for an empty operand or a folder. A later
  // /Fa replaces an earlier one.
  run.assembly = AssemblyOperand{operand, !operand.empty() && !folder};
  run.assembly_given = true;
}

void versionReport(Run& run, std::size_t) {
  // Counts only as the first argument; elsewhere /V is accepted without effect.
  if (run.position == 1) report_versions(run);
}

void nearAccess(Run& run, std::size_t row) {
  if (run.access_given) driver_fatal(run, F0017);
  markSeen(run, row);
  run.access_given = true;
}

void farAccess(Run& run, std::size_t row) {
  if (run.access_given) driver_fatal(run, F0017);
  // Checked here and in noFar, so either order is refused, while /near and /nofar may stand
  // together.
  if (run.seen[O_nofar]) driver_fatal(run, F0047);
  markSeen(run, row);
  run.access_given = true;
}

void noFar(Run& run, std::size_t row) {
  if (run.seen[O_far]) driver_fatal(run, F0047);
  markSeen(run, row);
}

void prototypes(Run& run, std::size_t row) {
  if (run.preprocess_only) driver_fatal(run, F0032);
  markSeen(run, row);
}

void registerPushPop(Run& run, std::size_t row) {
  if (run.seen[O_Od] || run.seen[O_Orpn]) driver_fatal(run, F0020);
  markSeen(run, row);
  // Makes a later /Od fail. noRegisterPushPop leaves this flag alone, so /Orpn and /Od can be
  // combined.
  run.optimisation_given = true;
}

void noRegisterPushPop(Run& run, std::size_t row) {
  if (run.seen[O_Orp]) driver_fatal(run, F0020);
  markSeen(run, row);
}

constexpr bool W = true, P = false;  // whole word, or prefix

// The last column must be false where the handler passes the option on itself, or it would be
// passed twice. Adding or moving a row shifts the indexes in OptionRow and kWarningLevelRow. The
// first match wins, so a prefix row hides later names that begin with it.
const DriverOptionRow kOptionTable[kOptionRowCount] = {
    {"T", typeString, P, R_First, false},         {"SD", seenOnly, W, R_Both, true},
    {"Om", optimisation, W, R_Both, true},        {"Ot", optimisation, W, R_Both, true},
    {"Od", noOptimisation, W, R_Both, true},      {"Ol", optimisation, W, R_Both, true},
    {"Oa", optimisation, W, R_Both, true},        {"Og", optimisation, W, R_Both, true},
    {"MS", memoryModel, W, R_Both, true},         {"ML", memoryModel, W, R_Both, true},
    {"LP", preprocessing, W, R_First, true},      {"PC", preprocessing, W, R_First, true},
    {"LE", listFile, W, R_Both, true},            {"ST", seenOnly, W, R_First, true},
    {"I", includeFolder, P, R_First, false},      {"CT", calltree, P, R_First, false},
    {"SS", stackSize, P, R_First, false},         {"SL", identifierLength, P, R_Both, false},
    {"D", defineMacro, P, R_First, false},        {"J", seenOnly, W, R_First, true},
    {"Fa", assemblyFile, P, R_Second, false},     {"PF", seenOnly, W, R_First, true},
    {"SYS", seenOnly, W, R_Both, true},           {"U", undefineMacro, P, R_First, false},
    {"W", warningLevel, P, R_Both, false},        {"Za", seenOnly, W, R_Both, true},
    {"Zg", prototypes, W, R_First, true},         {"near", nearAccess, W, R_Both, true},
    {"far", farAccess, W, R_Both, true},          {"Ff", seenOnly, W, R_First, true},
    {"NOWIN", seenOnly, W, R_First, true},        {"KJ", seenOnly, W, R_First, true},
    {"Lv", seenOnly, W, R_Second, true},          {"Zs", seenOnly, W, R_Second, true},
    {"V", versionReport, W, R_First, false},      {"Wc", warningNumbers, P, R_First, false},
    {"Wa", passArgument, W, R_First, false},      {"Zp", seenOnly, W, R_First, true},
    {"ZA2", seenOnly, W, R_Second, true},         {"nofar", noFar, W, R_Both, true},
    {"$nsout", seenOnly, W, R_Second, true},      {"Zc", seenOnly, W, R_First, true},
    {"Orp", registerPushPop, W, R_Both, true},    {"Orpn", noRegisterPushPop, W, R_Both, true},
};

constexpr std::size_t kWarningLevelRow = 24;

std::optional<std::size_t> findRow(std::string_view text) {
  for (std::size_t row = 0; row < kOptionRowCount; ++row) {
    const std::string_view name = kOptionTable[row].name;
    // The prefix "W" would otherwise swallow these two, whose rows come later: "W3" finds row 24
    // and "Wc101" row 35.
    if (row == kWarningLevelRow && (text.starts_with("Wc") || text.starts_with("Wa"))) continue;
    if (kOptionTable[row].whole_word ? text == name : text.starts_with(name)) return row;
  }
  return std::nullopt;
}

void scanOption(Run& run) {
  // A copy, because a handler may move run.position, and the messages and passOn below still need
  // the option itself.
  const std::string arg = current(run);
  // Handled outside the table: it is neither marked nor passed on, so it may stand anywhere and be
  // repeated.
  if (arg.substr(1) == "#1") {
    run.keep_intermediate = true;
    return;
  }
  std::optional<std::size_t> row = findRow(std::string_view(arg).substr(1));
  if (!row) driver_fatal(run, F0002, {arg});
  if (run.seen[*row]) driver_fatal(run, run.source_seen ? F0033 : F0014, {arg});
  kOptionTable[*row].handler(run, *row);
  // Options that are marked once hold for every source and so must come before the first.
  if (run.seen[*row] && run.source_seen) driver_fatal(run, F0033, {arg});
  if (kOptionTable[*row].copy) passOn(run, kOptionTable[*row].route, arg);
}

bool sourceExtension(const std::string& name) {
  const std::size_t dot = platform::extensionDot(name);
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".c" || extension == ".h";
}

void scanSource(Run& run) {
  const std::string source = current(run);
  // When only preprocessing, any extension will do.
  if (!run.preprocess_only && !sourceExtension(source)) driver_fatal(run, F0001);
  set_up_source(run, source);
  // No /I was necessarily given; marking the row makes scanOption refuse one after this source
  // with F0033.
  run.seen[O_I] = true;
  run.source_seen = true;
}

}  // namespace

void scan_options(Run& run) {
  // Entry 0 is the program's name. Handlers may advance the position too, so it is kept in run and
  // not in a local.
  for (run.position = 1; run.position < run.args.size(); ++run.position) {
    if (platform::isOptionWord(current(run))) scanOption(run);
    else scanSource(run);
  }
  if (run.sources.empty()) driver_fatal(run, F0000);
}

}  // namespace tarn
