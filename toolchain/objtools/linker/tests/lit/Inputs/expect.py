#!/usr/bin/env python3
"""expect.py STATUS COMMAND...: runs COMMAND with this stdin, copies its output to
stdout, and fails unless it exits with STATUS."""
import subprocess
import sys

want = int(sys.argv[1])
proc = subprocess.run(sys.argv[2:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
sys.stdout.buffer.write(proc.stdout)
sys.stdout.flush()
if proc.returncode != want:
    sys.stderr.write("exit status %d, expected %d\n" % (proc.returncode, want))
    sys.exit(1)
