; The first debug session of the README without a display, on examples/first/first.c:
; @line:N@ stands for the first address of line N of first.c, as the source window's
; Address column shows it. The script stops at the call of sum in average, shows two
; arguments and the registers that passed them, runs to the next line (the script's step
; over a line: sum runs whole) and shows what sum left.
LOD first.abs /R
SBP @line:25@
G
DPC
WATCH count
WATCH values
D ER0
D ER2
G , @line:26@
DPC
WATCH total
WATCH largest
D ER0
