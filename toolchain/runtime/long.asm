; The long routines. The caller pushes the first operand, then the second, calls, adds
; 4 to sp and pops the result, which the routine leaves where the first operand lay.
; Every register, ea and DSR keep their values; the flags may change. Division
; truncates toward zero; a zero divisor gives the quotient FFFFFFFFh and the remainder
; the dividend; the smallest long divided by -1 wraps to itself with the remainder 0.
        INCLUDE (rtcommon.inc)

; After the saves of a routine that calls a helper (lr, ea, qr0, qr8) the second
; operand lies at sp + SECOND and the first at sp + FIRST.
SECOND  EQU     18 + RA
FIRST   EQU     SECOND + 4

        IF MODULE == M_LMUL
; The low 32 bits of the product from the ten byte products that reach them: a in
; r0-r3, b in r4-r7, the sum in r8-r11, each product in er12.
        PUBLIC  NAME
$$J5_lmul SEGMENT CODE
        RSEG    $$J5_lmul
NAME:   PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     18[ER14]
        L       XR4, [EA+]
        L       XR0, [EA+]
        MOV     R12, R0
        MUL     ER12, R4                ; a0 b0
        MOV     R8, R12
        MOV     R9, R13
        MOV     R10, #0
        MOV     R11, #0
        MOV     R12, R0
        MUL     ER12, R5                ; a0 b1
        ADD     R9, R12
        ADDC    R10, R13
        ADDC    R11, #0
        MOV     R12, R1
        MUL     ER12, R4                ; a1 b0
        ADD     R9, R12
        ADDC    R10, R13
        ADDC    R11, #0
        MOV     R12, R0
        MUL     ER12, R6                ; a0 b2
        ADD     R10, R12
        ADDC    R11, R13
        MOV     R12, R1
        MUL     ER12, R5                ; a1 b1
        ADD     R10, R12
        ADDC    R11, R13
        MOV     R12, R2
        MUL     ER12, R4                ; a2 b0
        ADD     R10, R12
        ADDC    R11, R13
        MOV     R12, R0
        MUL     ER12, R7                ; a0 b3
        ADD     R11, R12
        MOV     R12, R1
        MUL     ER12, R6                ; a1 b2
        ADD     R11, R12
        MOV     R12, R2
        MUL     ER12, R5                ; a2 b1
        ADD     R11, R12
        MOV     R12, R3
        MUL     ER12, R4                ; a3 b0
        ADD     R11, R12
        LEA     22[ER14]
        ST      XR8, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        RT
        ENDIF

        IF MODULE == M_UDIV32
; $$udiv32: xr0 / r8-r11 unsigned: the quotient in xr0, the remainder in xr4; a zero
; divisor gives FFFFFFFFh and the dividend. Changes r4-r7, r12, r13 and the flags.
        PUBLIC  $$udiv32
$$J5_udiv32 SEGMENT CODE
        RSEG    $$J5_udiv32
$$udiv32:
        CMP     R11, #0
        BNE     four
        CMP     R10, #0
        BNE     three
        CMP     R9, #0
        BNE     two
        CMP     R8, #0
        BEQ     zero
; A byte divisor: the core divides a byte at a time, each remainder below the divisor
; so that each quotient fits a byte.
        MOV     R13, #0
        MOV     R12, R3
        MOV     R4, R8
        DIV     ER12, R4
        MOV     R3, R12
        MOV     R13, R4
        MOV     R12, R2
        MOV     R4, R8
        DIV     ER12, R4
        MOV     R2, R12
        MOV     R13, R4
        MOV     R12, R1
        MOV     R4, R8
        DIV     ER12, R4
        MOV     R1, R12
        MOV     R13, R4
        MOV     R12, R0
        MOV     R4, R8
        DIV     ER12, R4
        MOV     R0, R12
        MOV     R5, #0
        MOV     ER6, #0
        RT
zero:   MOV     ER4, ER0
        MOV     ER6, ER2
        MOV     ER0, #-1
        MOV     ER2, #-1
        RT
; Restoring division on remainder:quotient in r7..r0. A divisor of k bytes leaves a
; quotient of at most 5 - k bytes, so the dividend starts shifted left by k - 1 bytes
; (its remainder part still below the divisor) and 8 * (5 - k) steps remain.
two:    MOV     R4, R3
        MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        MOV     R5, #0
        MOV     ER6, #0
        MOV     R12, #24
        BAL     step
three:  MOV     ER4, ER2
        MOV     ER2, ER0
        MOV     ER0, #0
        MOV     ER6, #0
        MOV     R12, #16
        BAL     step
four:   MOV     R6, R3
        MOV     R5, R2
        MOV     R4, R1
        MOV     R3, R0
        MOV     R2, #0
        MOV     ER0, #0
        MOV     R7, #0
        MOV     R12, #8
step:   TB      R7.7                    ; Z clear: the shift carries out of 32 bits
        SLLC    R7, #1
        SLLC    R6, #1
        SLLC    R5, #1
        SLLC    R4, #1
        SLLC    R3, #1
        SLLC    R2, #1
        SLLC    R1, #1
        SLL     R0, #1
        BNE     take
        CMP     R4, R8
        CMPC    R5, R9
        CMPC    R6, R10
        CMPC    R7, R11
        BLT     next
take:   SUB     R4, R8
        SUBC    R5, R9
        SUBC    R6, R10
        SUBC    R7, R11
        OR      R0, #1
next:   ADD     R12, #-1
        BNE     step
        RT
        ENDIF

        IF MODULE == M_ULDIV || MODULE == M_ULMOD || MODULE == M_LDIV || MODULE == M_LMOD
        PUBLIC  NAME
        EXTRN   CODE : $$udiv32
$$J5_ldiv SEGMENT CODE
        RSEG    $$J5_ldiv
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SECOND[ER14]
        L       XR8, [EA+]
        L       XR0, [EA+]
        IF MODULE == M_LDIV || MODULE == M_LMOD
        TB      R3.7                    ; magnitudes
        BEQ     aplus
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        ADD     ER0, #1
        ADDC    R2, #0
        ADDC    R3, #0
aplus:   TB      R11.7
        BEQ     bplus
        XOR     R8, #0FFH
        XOR     R9, #0FFH
        XOR     R10, #0FFH
        XOR     R11, #0FFH
        ADD     ER8, #1
        ADDC    R10, #0
        ADDC    R11, #0
bplus:
        ENDIF
        BL      $$udiv32
        IF MODULE == M_ULMOD || MODULE == M_LMOD
        MOV     ER0, ER4
        MOV     ER2, ER6
        ENDIF
        IF MODULE == M_LDIV
        MOV     R12, R8                 ; a zero divisor keeps the quotient all ones
        OR      R12, R9
        OR      R12, R10
        OR      R12, R11
        BEQ     store
        L       R12, FIRST+3[ER14]
        L       R13, SECOND+3[ER14]
        XOR     R12, R13
        TB      R12.7
        BEQ     store
        ENDIF
        IF MODULE == M_LMOD
        L       R12, FIRST+3[ER14]          ; the remainder takes the dividend's sign
        TB      R12.7
        BEQ     store
        ENDIF
        IF MODULE == M_LDIV || MODULE == M_LMOD
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        ADD     ER0, #1
        ADDC    R2, #0
        ADDC    R3, #0
        ENDIF
store:  LEA     FIRST[ER14]
        ST      XR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        END
