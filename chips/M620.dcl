; M620: a large-model J5 chip with 2 code segments and 4 data segments, and the
; multiply/divide coprocessor. Above segment 0 each physical segment holds one kind of
; memory: program memory in segment 1, RAM in segment 2, non-volatile RAM in segment 3.
#CORE "Zq-J5/100"
#REVISION "A2"
#TARGET "M620"
#VERSION "1.00"

#ROM 0, 0FFFFH
CODE 0, 0FFFFH
SWI_VECTOR 0, 7FH

#RAM 0, 0FFFFH
DATA 8000H, 0EFFFH
NVRAM 7000H, 77FFH
SFR 0F000H, 0FFFFH
ROMWINDOW 0, 0, 0
ROMWINDOW 0, 6FFFH, 0

#EXTEND 2, 4
ROM 1:0, 1:0FFFFH
RAM 2:0, 2:0FFFFH
NVRAM 3:0, 3:7FFFH

#DEFDATA
DSR 0F000H
P2  0F040H

#INSTRUCTION
L ST LEA MOV ADD AND OR XOR CMPC ADDC CMP SUB SUBC
SLL SLLC SRL SRLC SRA NEG DAA DAS CPL EXTBW MUL DIV INC
DEC SB TB RB POP PUSH EI DI SC RC CPLC RTI RT
NOP BRK EDSR SWI B BL BGE BNC BLT BCY BGT BLE BGES
BLTS BGTS BLES BNE BNZ BEQ BZ BNV BOV BPS BNS BAL BC
ICESWI RTICEPSW RTICE

; Every coprocessor register.
#COPROCESSOR

#CASE DEBUGGER
; One interrupt source without an enable flag: vector, "-", request flag.
#INTERRUPT
10H, -, P2.0
#ENDCASE
#ENDDCL
