import os
import sys
import lit.formats

config.name = "Wyst"
config.test_format = lit.formats.ShTest(execute_external=False)
config.suffixes = [".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs stay in the build tree.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(lit_config.params.get("j5_bin"), "..", "lit-output", "wyst"))

bin_dir = lit_config.params.get("j5_bin")
llvm_bin = "/usr/lib/llvm-14/bin"
inputs = os.path.join(os.path.dirname(__file__), "Inputs")
config.environment["PATH"] = os.pathsep.join([bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
python = sys.executable or "python3"
# %mkabs writes an absolute file from a readable description of its records;
# %samebytes compares a HEX or S-record file, read by srec_cat, with the absolute file's content.
config.substitutions.append(("%mkabs", python + " " + os.path.join(inputs, "mkabs.py")))
config.substitutions.append(("%python", python))
config.substitutions.append(("%samebytes", python + " " + os.path.join(inputs, "samebytes.py")))
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
