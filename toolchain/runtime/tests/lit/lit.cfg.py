import os
import lit.formats

config.name = "J5 run-time libraries"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(config.test_source_root, "Output"))

bin_dir = lit_config.params.get("j5_bin")
source_dir = lit_config.params.get("j5_source")
config.environment["PATH"] = os.pathsep.join([bin_dir, "/usr/lib/llvm-14/bin", config.environment.get("PATH", os.environ.get("PATH", ""))])
config.environment["DCL"] = os.path.join(source_dir, "tests", "chips")
config.substitutions.append(("%chips", os.path.join(source_dir, "tests", "chips")))
# The library folders of the build: %lib/<core>/<variant>.
config.substitutions.append(("%lib", os.path.normpath(os.path.join(bin_dir, "..", "lib"))))
