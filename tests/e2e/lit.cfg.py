import os
import lit.formats

config.name = "J5 end to end"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(config.test_source_root, "Output"))

bin_dir = lit_config.params.get("j5_bin")
source_dir = lit_config.params.get("j5_source")
config.environment["PATH"] = os.pathsep.join([bin_dir, "/usr/lib/llvm-14/bin", config.environment.get("PATH", os.environ.get("PATH", ""))])
config.substitutions.append(("%chips", os.path.join(source_dir, "tests", "chips")))
config.substitutions.append(("%examples", os.path.join(source_dir, "examples")))
# The library folders of the build: %lib/<core>/<variant>.
config.substitutions.append(("%lib", os.path.normpath(os.path.join(bin_dir, "..", "lib"))))
# The standard headers of the build, the tool base's include folder.
config.substitutions.append(("%inc", os.path.normpath(os.path.join(bin_dir, "..", "inc"))))
# %cprogram [--far] [--with OPTIONS] SOURCE NAME:SIZE... builds a C program under each
# option set and runs it (tools/cprogram.sh).
config.substitutions.append(("%cprogram", "sh " + os.path.join(config.test_source_root, "tools", "cprogram.sh") +
                             " " + bin_dir + " " + os.path.normpath(os.path.join(bin_dir, "..", "lib")) + " " +
                             os.path.join(source_dir, "tests", "chips")))
# %randomc: random C programs built at every option set and checked against their own
# evaluation (tools/randomc/randomc.py), on this build's tools.
config.substitutions.append(("%randomc", "python3 " + os.path.join(config.test_source_root, "tools", "randomc", "randomc.py") +
                             " --bin " + bin_dir + " --lib " + os.path.normpath(os.path.join(bin_dir, "..", "lib")) +
                             " --chips " + os.path.join(source_dir, "tests", "chips")))
# %simfolder FOLDER CHIP makes a folder such as the debugger's, where sivro-trace runs a
# program on the simulator (tools/simfolder.sh).
config.substitutions.append(("%simfolder", "sh " + os.path.join(config.test_source_root, "tools", "simfolder.sh") +
                             " " + bin_dir + " " + os.path.join(bin_dir, "..", "tests") + " " +
                             os.path.join(source_dir, "tests", "chips")))
