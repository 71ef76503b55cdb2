#!/usr/bin/env python3
"""each.py CASES COMMAND...: runs every COMMAND for each name listed in CASES, with "{}"
standing for the name, through the shell; fails at the first command that fails."""
import subprocess
import sys

for case in open(sys.argv[1]).read().split():
    for command in sys.argv[2:]:
        command = command.replace("{}", case)
        if subprocess.run(command, shell=True).returncode != 0:
            sys.exit("failed for %s: %s" % (case, command))
