import os
import lit.formats

config.name = "Yelta"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".c", ".test"]
config.excludes = ["Inputs"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs go to the build tree, never beside the sources.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(config.test_source_root, "Output"))

bin_dir = lit_config.params.get("j5_bin")
source_dir = lit_config.params.get("j5_source")
llvm_bin = "/usr/lib/llvm-14/bin"
config.environment["PATH"] = os.pathsep.join([bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
config.substitutions.append(("%chips", os.path.join(source_dir, "tests", "chips")))
config.substitutions.append(("%python", "python3"))
config.substitutions.append(("%inputs", os.path.join(config.test_source_root, "Inputs")))
# The test-side reader of intermediate files: a normalised dump, or the line it cannot read.
config.substitutions.append(("%read-ifile", "python3 " + os.path.join(config.test_source_root, "Inputs", "read_intermediate.py")))
# The scratch files go where each test says, never to a shared folder.
for variable in ("TMP", "TMPDIR", "INCLJ5"):
    config.environment.pop(variable, None)
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
