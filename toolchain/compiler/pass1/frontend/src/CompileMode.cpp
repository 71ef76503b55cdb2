/*
 * Runs compile mode for one source and looks after its files. The intermediate and scratch files
 * are opened first, then the translation unit is parsed, and the deferred functions and trailer
 * are written only if no error was counted. A later step commits or removes the intermediate file
 * and deletes the scratch files. Scratch files are entered in the crash guard while they exist,
 * and p.outputs holds the open streams between the steps.
 */
#include "CompileMode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "CrashGuard.h"
#include "Diag.h"
#include "Intermediate.h"
#include "Lex.h"
#include "Listout.h"
#include "Pass1.h"
#include "Prototypes.h"
#include "Semantics.h"
#include "platform/Path.h"

namespace yelta {

std::string intermediate_file_name(const Pass1& p) {
  if (!option_given(p, O_Fi)) return "~$" + p.source.base + p.source.extension;
  const std::string& value = option_value(p, O_Fi);
  std::string folder = platform::folderOf(value);
  std::string file = platform::fileNameOf(value);
  std::size_t dot = platform::extensionDot(file);
  std::string name = dot == std::string::npos ? file : file.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : file.substr(dot);
  if (extension.empty()) extension = ".int";
  if (name.empty()) name = p.source.base;
  // The parts are joined without a separator, so the folder must bring its own.
  return folder + name + extension;
}

std::string temporary_folder() {
  for (const char* variable : {"TMP", "TMPDIR"}) {
    // A variable that is set but empty counts as unset.
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return ".";
}

std::optional<CreatedFile> create_temporary_file(std::string_view prefix) {
  static const unsigned long kHighest[] = {99999999, 9999999, 999999, 99999, 9999, 999, 99, 9};
  // Prefix and number together stay within eight characters: "$CC" leaves five digits, so the
  // highest number is 99999. A prefix of eight or more still gets one digit.
  const unsigned long highest = prefix.size() < 8 ? kHighest[prefix.size()] : 9;
  const std::string folder = temporary_folder();
  const std::string stem = platform::joinPath(folder, prefix);
  for (unsigned long n = 0; n <= highest; ++n) {
    std::string path = stem + std::to_string(n);
    // Never "test, then open": the name is taken only by creating it, and an existing file
    // or link under it is left alone.
    int fd = ::open(platform::nativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Only a taken name is worth another number; other failures, such as a missing folder, end
      // the search.
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    std::FILE* stream = ::fdopen(fd, "w+");
    if (!stream) {
      ::close(fd);
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return CreatedFile{stream, path};
  }
  return std::nullopt;
}

namespace {

void openIntermediateFile(Pass1& p) {
  // The name must be built before /Fi is cleared below, since it is read from that option.
  std::string name = intermediate_file_name(p);
  // A /Fi with a name of its own serves this source only.
  if (option_given(p, O_Fi) && !platform::fileNameOf(option_value(p, O_Fi)).empty()) clear_option_given(p, O_Fi);
  if (!open_output(p, p.outputs.intermediate, name, CS_IntermediateTemp, CS_IntermediateTarget))
    option_fatal(p, F0051);
}

void createScratchFiles(Pass1& p) {
  for (int i = 0; i < 6; ++i) {
    std::optional<CreatedFile> f = create_temporary_file("$CC");
    if (!f) option_fatal(p, F0051);
    p.outputs.scratch[i] = {f->stream, f->path};
    guard_file(CS_Scratch0 + i, f->path);
  }
}

}  // namespace

void compile_source_file(Pass1& p) {
  openIntermediateFile(p);
  createScratchFiles(p);
  if (option_given(p, O_Zg)) open_prototype_file(p);
  translation_unit(p);
  if (p.diag.errors == 0) {
    emit_deferred_functions(p);
    write_intermediate_trailer(p);
  }
  reset_section_state(p);
}

void copy_scratch_file(Pass1& p, std::FILE* output, std::FILE* scratch) {
  // What the stream still buffers is written here: a failure then is a failed write too.
  if (std::fflush(scratch) != 0 || std::ferror(scratch)) fatal_after_outputs(p, F1000);
  // rewind also clears the stream's error indicator, so the ferror test has to come before it.
  std::rewind(scratch);
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, scratch)) > 0) std::fwrite(buffer, 1, n, output);
}

void finish_compilation(Pass1& p) {
  if (list_open(p)) finish_list_file(p);
  // With errors the intermediate file is removed instead of committed, so no partial result is
  // left for the second pass.
  if (p.diag.errors > 0) {
    remove_output(p, p.outputs.intermediate, CS_IntermediateTemp, CS_IntermediateTarget);
  } else if (!commit_output(p, p.outputs.intermediate, CS_IntermediateTemp, CS_IntermediateTarget)) {
    option_fatal(p, F1000);
  }
  remove_scratch_files(p);
  if (p.outputs.prototypes.isOpen() && !commit_output(p, p.outputs.prototypes, CS_PrototypeTemp))
    option_fatal(p, F1000);
}

void close_outputs(Pass1& p) {
  if (p.list.file.isOpen()) commit_output(p, p.list.file, CS_ListTemp);
  if (p.outputs.prototypes.isOpen()) commit_output(p, p.outputs.prototypes, CS_PrototypeTemp);
}

void remove_scratch_files(Pass1& p) {
  for (int i = 0; i < 6; ++i) {
    ScratchFile& s = p.outputs.scratch[i];
    // Closed slots are skipped and each slot is reset below, so a second call does nothing.
    if (!s.stream) continue;
    std::fclose(s.stream);
    ::unlink(s.path.c_str());
    // The guard is dropped only after the unlink, so a crash in between still removes the file.
    unguard_file(CS_Scratch0 + i);
    s = {};
  }
}

void fatal_after_outputs(Pass1& p, CommandMessage row) {
  // The outputs are closed first because option_fatal does not return.
  close_outputs(p);
  option_fatal(p, row);
}

}  // namespace yelta
