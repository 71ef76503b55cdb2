; The device that the run-time libraries are assembled for, core "J5". It names no
; TARGET, so every library module carries the target "STANDARD" and links beside any
; chip of this core; the memory map only has to hold relocatable code of either model
; and plays no part in a link.
#CORE "J5"
#VERSION "1.00"

#ROM 0, 0FFFFH
CODE 0, 0FFFFH

#RAM 0, 0FFFFH
DATA 0, 0EFFFH
SFR 0F000H, 0FFFFH
ROMWINDOW 0, 0, 0

#EXTEND 16, 16
ROM 1:0, 0FH:0FFFFH

#DEFDATA
DSR 0F000H

; The instructions that the compiler's second pass emits: the routines use no others.
#INSTRUCTION
L ST LEA MOV ADD AND OR XOR CMPC ADDC CMP SUB SUBC SLL SLLC SRL SRLC SRA NEG
EXTBW MUL DIV INC DEC SB TB RB POP PUSH EI DI SC RC CPLC RTI RT NOP SWI B BL
BGE BLT BGT BLE BGES BLTS BGTS BLES BNE BEQ BNV BOV BPS BNS BAL
#ENDDCL
