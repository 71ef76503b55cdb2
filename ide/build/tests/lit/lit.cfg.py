import os
import lit.formats

config.name = "OstraStep"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs go to the build tree, never beside the sources.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(config.test_source_root, "Output"))

bin_dir = lit_config.params.get("j5_bin")
# The test driver lives beside the test programs, not among the tool set's programs.
tests_dir = os.path.normpath(os.path.join(bin_dir, "..", "tests"))
llvm_bin = "/usr/lib/llvm-14/bin"
config.environment["PATH"] = os.pathsep.join([tests_dir, bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
source_dir = lit_config.params.get("j5_source", "")
config.substitutions.append(("%chips", os.path.join(source_dir, "tests", "chips")))
config.substitutions.append(("%examples", os.path.join(source_dir, "examples")))
