import os
import lit.formats

config.name = "VexoMacro"
config.test_format = lit.formats.ShTest(execute_external=True)
config.suffixes = [".test"]
config.test_source_root = os.path.dirname(__file__)
# Test outputs go to the build tree, never beside the sources.
config.test_exec_root = lit_config.params.get("j5_work", os.path.join(config.test_source_root, "Output"))

bin_dir = lit_config.params.get("j5_bin")
source_dir = lit_config.params.get("j5_source")
llvm_bin = "/usr/lib/llvm-14/bin"
config.environment["PATH"] = os.pathsep.join([bin_dir, llvm_bin, config.environment.get("PATH", os.environ.get("PATH", ""))])
config.substitutions.append(("%j5_bin", bin_dir))
config.substitutions.append(("%j5_source", source_dir))
# The run-time libraries of the build: %j5_lib/<core>/<variant>.
config.substitutions.append(("%j5_lib", os.path.normpath(os.path.join(bin_dir, "..", "lib"))))
# The program folder of a windowless session: Vexo with the simulator's libraries and the
# chip files beside it, and a profile that chooses the simulator without its dialogs.
config.substitutions.append(("%vexo_folder", "sh " + os.path.join(config.test_source_root, "vexo-folder.sh")))
# No display: Vexo runs the script without windows.
for name in ("DISPLAY", "WAYLAND_DISPLAY"):
    config.environment.pop(name, None)
config.environment["TZ"] = "UTC"
config.environment["LD_LIBRARY_PATH"] = bin_dir
config.environment["ASAN_OPTIONS"] = "detect_leaks=1:abort_on_error=0"
