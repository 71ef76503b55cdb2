; M610 with forty interrupt sources, for the simulator's interrupt window: otherwise the
; chip of M610.dcl (a small-model J5 chip with 32 KB of program memory, 4 KB of RAM with
; an internal RAM block, a ROM window choice and SFR access rights).
#CORE "Zq-J5/100"
#REVISION "A2"
#TARGET "M610"
#VERSION "1.00"

#ROM 0, 0FFFFH
CODE 0, 7FFFH
SWI_VECTOR 0, 7FH

#RAM 0, 0FFFFH
DATA 0E000H, 0EFFFH
SFR 0F000H, 0F0FFH
INTERNALRAM 0E000H, 0E3FFH
ROMWINDOW 0, 0, 0
ROMWINDOW 0, 7FFFH, 0

#DEFDATA
DSR   0F000H
PSWSF 0F010H
P0    0F020H
P1    0F021H
TMR0  0F030H

#DEFBIT
P0_0  P0.0
P0_1  P0.1

#ACCESS
0F000H : RW-- 0FFH 0FFH
0F020H : --RW 0FFH 0FFH
0F021H : --RW 0FFH 0FH
0F030H : RWRW 0FFH 0FFH
0F031H : --RW - -

#CASE QEZ
; The assembler's own access mark.
0F010H : S-R- 0FFH 00H
#ENDCASE
#CASE DEBUGGER
; The debugger's: the same register without the assembler's mark.
0F010H : --R- 0FFH 00H
#ENDCASE

#INSTRUCTION
L ST LEA MOV ADD AND OR XOR CMPC ADDC CMP SUB SUBC
SLL SLLC SRL SRLC SRA NEG DAA DAS CPL EXTBW MUL DIV INC
DEC SB TB RB POP PUSH EI DI SC RC CPLC RTI RT NOP
BRK EDSR SWI B BL BGE BNC BLT BCY BGT BLE BGES BLTS BGTS
BLES BNE BNZ BEQ BZ BNV BOV BPS BNS BAL BC ICESWI RTICEPSW RTICE

#CASE DEBUGGER
; The debugger's own part: forty interrupt sources (vector, enable flag or "-", request
; flag). The first and the last raise vector 0AH without an enable flag, through bits 3
; and 4 of TMR0; the others wait for an enable flag that nothing sets.
#INTERRUPT
0AH, -, TMR0.3
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
08H, P0_0, P0_1
0AH, -, TMR0.4
#ENDCASE

#CASE SIM
; The simulator's own settings; this assembler skips them, whatever they hold.
CLOCK = 8MHz @ "fast"
#ENDCASE
#ENDDCL
