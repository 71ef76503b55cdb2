import os
import sys
import lit.formats

config.name = "Trel"
config.test_format = lit.formats.ShTest(execute_external=False)
config.suffixes = [".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs stay in the build tree.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(lit_config.params.get("j5_bin"), "..", "lit-output", "trel"))

bin_dir = lit_config.params.get("j5_bin")
llvm_bin = "/usr/lib/llvm-14/bin"
inputs = os.path.join(os.path.dirname(__file__), "Inputs")
config.environment["PATH"] = os.pathsep.join([bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
# The library folders of the environment must not reach the tests unless a test sets them.
config.environment.pop("SORVI", None)
python = sys.executable or "python3"
# %mkobj writes object and library files from a readable description of their records;
# %expect N runs a command and fails unless its exit status is N.
config.substitutions.append(("%mkobj", python + " " + os.path.join(inputs, "mkobj.py")))
config.substitutions.append(("%python", python))
config.substitutions.append(("%expect", python + " " + os.path.join(inputs, "expect.py")))
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
# Chip fixtures and example programs for the end-to-end links with the assembler.
source_dir = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "..", ".."))
config.substitutions.append(("%chips", os.path.join(source_dir, "tests", "chips")))
config.substitutions.append(("%examples", os.path.join(source_dir, "examples")))
# %normap writes a map file with its date line replaced, for comparing with a golden copy.
config.substitutions.append(("%normap", "sed -e '2s/^\\[.*\\]$/[DATE]/'"))
