; M610: a small-model J5 chip with 32 KB of program memory, 4 KB of RAM with an internal
; RAM block, the program memory seen as data through the ROM window 0-7FFFH, two ports
; and a timer. Kasmo reads everything outside the #CASE sections of other tools; the
; debugger reads its own #CASE DEBUGGER section too.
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

; The SFRs and bits a program names.
#DEFDATA
DSR   0F000H
PSWSF 0F010H
P0    0F020H
P1    0F021H
TMR0  0F030H

#DEFBIT
P0_0  P0.0
P0_1  P0.1

; Access of each SFR: byte and word read and write, then the readable and writable bits.
#ACCESS
0F000H : RW-- 0FFH 0FFH
0F010H : --R- 0FFH 00H
0F020H : --RW 0FFH 0FFH
0F021H : --RW 0FFH 0FH
0F030H : RWRW 0FFH 0FFH
0F031H : --RW - -

#INSTRUCTION
L ST LEA MOV ADD AND OR XOR CMPC ADDC CMP SUB SUBC
SLL SLLC SRL SRLC SRA NEG DAA DAS CPL EXTBW MUL DIV INC
DEC SB TB RB POP PUSH EI DI SC RC CPLC RTI RT NOP
BRK EDSR SWI B BL BGE BNC BLT BCY BGT BLE BGES BLTS BGTS
BLES BNE BNZ BEQ BZ BNV BOV BPS BNS BAL BC ICESWI RTICEPSW RTICE

#CASE DEBUGGER
; The interrupt sources: vector, enable flag (or "-"), request flag.
#INTERRUPT
08H, P0_0, P0_1
0AH, -, TMR0.3
#ENDCASE
#ENDDCL
