import os
import sys
import lit.formats

config.name = "Sorvi"
config.test_format = lit.formats.ShTest(execute_external=False)
config.suffixes = [".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs stay in the build tree.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(lit_config.params.get("j5_bin"), "..", "lit-output", "sorvi"))

bin_dir = lit_config.params.get("j5_bin")
source_dir = lit_config.params.get("j5_source")
llvm_bin = "/usr/lib/llvm-14/bin"
config.environment["PATH"] = os.pathsep.join([bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
# Kasmo makes the object files of the tests from small sources and the test chips.
config.environment["DCL"] = os.path.join(source_dir, "tests", "chips")
config.environment.pop("SORVI", None)
config.substitutions.append(("%examples", os.path.join(source_dir, "examples")))
python = sys.executable or "python3"
config.substitutions.append(("%python", python))
# %undated copies a library with the date fields of its index records set to zero.
config.substitutions.append(("%undated", python + " " + os.path.join(os.path.dirname(__file__), "Inputs", "undated.py")))
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
# %damage copies a library with one fault and prints the offset the fault lies in.
config.substitutions.append(("%damage", python + " " + os.path.join(os.path.dirname(__file__), "Inputs", "damage.py")))
