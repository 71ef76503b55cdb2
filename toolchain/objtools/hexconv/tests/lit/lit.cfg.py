import os
import sys
import lit.formats

config.name = "Pelx"
config.test_format = lit.formats.ShTest(execute_external=False)
config.suffixes = [".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs stay in the build tree.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(lit_config.params.get("j5_bin"), "..", "lit-output", "pelx"))

bin_dir = lit_config.params.get("j5_bin")
source_dir = lit_config.params.get("j5_source")
llvm_bin = "/usr/lib/llvm-14/bin"
config.environment["PATH"] = os.pathsep.join([bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
config.environment.pop("DCL", None)
config.substitutions.append(("%chips", os.path.join(source_dir, "tests", "chips")))
python = sys.executable or "python3"
config.substitutions.append(("%python", python))
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
