; The conversions between long, float and double. The caller pushes the operand and
; calls. fild, fuld and ftol leave their 4-byte result in its place; ftod, dild and duld
; turn the 4 bytes into an 8-byte double, taking 4 more below them (sp returns 4
; lower); dtol and dtof leave their 4-byte result over the upper half of the double,
; for the caller to add 4 to sp and pop it. Every register, ea and DSR keep their
; values; the flags may change.
;
; ftol and dtol: a value in [-2^31, 2^32) gives its truncated value's 32-bit pattern,
; so that a conversion to unsigned long is right up to 2^32 - 1; anything else, NaN
; included, gives 80000000h.
        INCLUDE (rtcommon.inc)

; The saves of every routine here: lr, ea, qr0, qr8.
SAVES   EQU     18 + RA

        IF MODULE == M_FILD || MODULE == M_FULD
; The integer's magnitude is m with E = 158 (value = m * 2^0); $$fround normalises and
; rounds it.
        PUBLIC  NAME
        EXTRN   CODE : $$fround
$$J5_fild SEGMENT CODE
        RSEG    $$J5_fild
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SAVES[ER14]
        L       XR0, [EA]
        MOV     R8, #0
        IF MODULE == M_FILD
        TB      R3.7
        BEQ     positive
        MOV     R8, #80H
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        ADD     ER0, #1
        ADDC    R2, #0
        ADDC    R3, #0
positive:
        ENDIF
        MOV     R10, #158
        MOV     R11, #0
        BL      $$fround
        LEA     SAVES[ER14]
        ST      XR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_DILD || MODULE == M_DULD
; The integer's magnitude is m = x << 32 with E = 1054; $$dround normalises it, exactly.
        PUBLIC  NAME
        EXTRN   CODE : $$dround
$$J5_dild SEGMENT CODE
        RSEG    $$J5_dild
NAME:   ADD     SP, #-4                 ; the double's lower half
        PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SAVES+4[ER14]
        L       XR4, [EA]
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     R10, #0
        IF MODULE == M_DILD
        TB      R7.7
        BEQ     positive
        MOV     R10, #80H
        XOR     R4, #0FFH
        XOR     R5, #0FFH
        XOR     R6, #0FFH
        XOR     R7, #0FFH
        ADD     ER4, #1
        ADDC    R6, #0
        ADDC    R7, #0
positive:
        ENDIF
        MOV     R8, #1EH                ; 1054
        MOV     R9, #04H
        BL      $$dround
        MOV     ER14, SP
        LEA     SAVES[ER14]
        ST      QR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_FTOD
; Unpacked as a double: m = the 24 bits << 40, E = e + 896; $$dround normalises a
; subnormal float exactly. NaN and infinity pass apart.
        PUBLIC  NAME
        EXTRN   CODE : $$dround
$$J5_ftod SEGMENT CODE
        RSEG    $$J5_ftod
NAME:   ADD     SP, #-4
        PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SAVES+4[ER14]
        L       XR4, [EA]
        MOV     R10, R7
        AND     R10, #80H
        AND     R7, #7FH
        MOV     R8, R6
        MOV     R9, R7
        SRLC    R8, #7
        MOV     R9, #0                  ; er8: the float's exponent
        AND     R6, #7FH
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     R3, #0
        CMP     R8, #0FFH
        BNE     finite
        MOV     R7, R4
        OR      R7, R5
        OR      R7, R6
        BNE     nan
        MOV     R6, #0F0H
        BAL     special
nan:    MOV     R6, #0F8H
        MOV     R10, #0
special:
        MOV     ER4, #0
        MOV     R7, #7FH
        OR      R7, R10
        BAL     store
finite: CMP     R8, #0
        BNE     normal
        MOV     R8, #1                  ; subnormal: no hidden bit
        BAL     place
normal: OR      R6, #80H
place:  MOV     R7, R6
        MOV     R6, R5
        MOV     R5, R4
        MOV     R4, #0
        ADD     R8, #80H                ; + 896 (380h)
        ADDC    R9, #03H
        BL      $$dround
store:  MOV     ER14, SP
        LEA     SAVES[ER14]
        ST      QR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_DTOF
; Rounded by $$fround: m = the top 32 of the 53 bits (hidden bit at bit 31), the other
; 21 sticky, E = e - 896. A double below 2^-1022 is far below half the smallest float.
        PUBLIC  NAME
        EXTRN   CODE : $$fround
$$J5_dtof SEGMENT CODE
        RSEG    $$J5_dtof
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SAVES[ER14]
        L       QR0, [EA]
        MOV     R8, R7
        AND     R8, #80H
        AND     R7, #7FH
        MOV     R10, R6
        MOV     R11, R7
        SRLC    R10, #4
        SRL     R11, #4                 ; er10: the double's exponent
        AND     R6, #0FH
        CMP     R10, #0FFH
        CMPC    R11, #07H
        BNE     finite
        OR      R0, R1
        OR      R0, R2
        OR      R0, R3
        OR      R0, R4
        OR      R0, R5
        OR      R0, R6
        BNE     nan
        MOV     R2, #80H
        BAL     special
nan:    MOV     R2, #0C0H
        MOV     R8, #0
special:
        MOV     ER0, #0
        MOV     R3, #7FH
        OR      R3, R8
        BAL     store
finite: MOV     R12, R10
        OR      R12, R11
        BNE     normal
        MOV     ER0, #0                 ; zero or subnormal: a signed zero
        MOV     R2, #0
        MOV     R3, R8
        BAL     store
normal: OR      R6, #10H
        SLLC    R6, #3                  ; the 53 bits << 3: hidden bit at bit 55
        SLLC    R5, #3
        SLLC    R4, #3
        SLLC    R3, #3
        SLLC    R2, #3
        SLLC    R1, #3
        SLL     R0, #3
        OR      R0, R1
        OR      R0, R2
        MOV     R12, R0
        MOV     R0, R3
        MOV     R1, R4
        MOV     R2, R5
        MOV     R3, R6
        CMP     R12, #0
        BEQ     exact
        OR      R0, #1
exact:  ADD     R10, #80H               ; - 896 (adding FC80h)
        ADDC    R11, #0FCH
        BL      $$fround
store:  MOV     ER14, SP
        LEA     SAVES+4[ER14]
        ST      XR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_FTOL || MODULE == M_DTOL
; The significand shifted to its integer position, cut toward zero, then negated for a
; negative value. Below 1 in magnitude gives 0.
        PUBLIC  NAME
        IF MODULE == M_FTOL
$$J5_ftol SEGMENT CODE
        RSEG    $$J5_ftol
RESULT  EQU     SAVES
        ELSE
$$J5_dtol SEGMENT CODE
        RSEG    $$J5_dtol
RESULT  EQU     SAVES + 4
        ENDIF
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SAVES[ER14]
        IF MODULE == M_FTOL
; r8 the sign byte, r10 the exponent; the 24 bits in r0-r2.
        L       XR0, [EA]
        MOV     R8, R3
        MOV     R10, R2
        MOV     R11, R3
        SRLC    R10, #7
        CMP     R10, #127
        BLT     zero
        TB      R8.7
        BNE     negative
        CMP     R10, #159               ; 2^32 and beyond
        BGE     invalid
        BAL     inrange
negative:
        CMP     R10, #158               ; below -2^31 (and -2^31, the same pattern)
        BGE     invalid
inrange:
        OR      R2, #80H
        MOV     R3, #0
        CMP     R10, #150
        BLT     right
        MOV     R11, R10                ; left by e - 150 (0 to 8)
        ADD     R11, #-150
        CMP     R11, #8
        BNE     lbits
        MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        BAL     signed
lbits:  SLLC    R3, R11
        SLLC    R2, R11
        SLLC    R1, R11
        SLL     R0, R11
        BAL     signed
right:  MOV     R11, #150               ; right by 150 - e (1 to 23)
        SUB     R11, R10
rbytes: CMP     R11, #8
        BLT     rbits
        MOV     R0, R1
        MOV     R1, R2
        MOV     R2, #0
        ADD     R11, #-8
        BAL     rbytes
rbits:  SRLC    R0, R11
        SRLC    R1, R11
        SRL     R2, R11
        ELSE
; r8 the sign byte, er10 the exponent; the 53 bits in r0-r6, shifted right by
; 1075 - e (21 to 52).
        L       QR0, [EA]
        MOV     R8, R7
        AND     R7, #7FH
        MOV     R10, R6
        MOV     R11, R7
        SRLC    R10, #4
        SRL     R11, #4
        CMP     R10, #0FFH              ; below 1023
        CMPC    R11, #03H
        BLT     zero
        TB      R8.7
        BNE     negative
        CMP     R10, #1FH               ; 1055: 2^32 and beyond
        CMPC    R11, #04H
        BGE     invalid
        BAL     inrange
negative:
        CMP     R10, #1EH               ; 1054
        CMPC    R11, #04H
        BGE     invalid
inrange:
        AND     R6, #0FH
        OR      R6, #10H
        MOV     R7, #0
        MOV     R11, #33H               ; 1075 - e, low byte (e is 1023 to 1054)
        SUB     R11, R10
rbytes: CMP     R11, #8
        BLT     rbits
        MOV     R0, R1
        MOV     R1, R2
        MOV     R2, R3
        MOV     R3, R4
        MOV     R4, R5
        MOV     R5, R6
        MOV     R6, #0
        ADD     R11, #-8
        BAL     rbytes
rbits:  SRLC    R0, R11
        SRLC    R1, R11
        SRLC    R2, R11
        SRLC    R3, R11
        SRL     R4, R11
        ENDIF
signed: TB      R8.7
        BEQ     store
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        ADD     ER0, #1
        ADDC    R2, #0
        ADDC    R3, #0
        BAL     store
zero:   MOV     ER0, #0
        MOV     ER2, #0
        BAL     store
invalid:
        MOV     ER0, #0
        MOV     R2, #0
        MOV     R3, #80H
store:  LEA     RESULT[ER14]
        ST      XR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        END
