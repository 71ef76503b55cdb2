; The double routines: IEEE 754 binary64, low byte first, rounded to nearest even with
; subnormals; an invalid operation gives the quiet NaN 7FF8000000000000h. The caller
; pushes the first operand, then the second (dneg and dlnot take one), and calls; dadd,
; dsub, dmul and ddiv leave the result where the first operand lay and the caller adds
; 8 to sp, leaving the result on the stack; dneg works in place; dlnot and dcmp answer in
; r0. Every other register, ea and DSR keep their values; the flags may change.
;
; Inside, a finite value is unpacked as a 64-bit significand m, an exponent E and a
; sign: value = m * 2^(E - 1086), that is 1.xxx * 2^(E - 1023) when bit 63 of m is set.
; $$dunpack normalises m (so E of a subnormal falls below 1), $$dround rounds once and
; packs; the 11 bits below the 53 of the result guard, and every bit shifted out below
; them is ORed into bit 0. An unpacked record in memory is m (8 bytes), E (2), the sign
; (1) and the class (1): 0 zero, 1 finite, 2 infinite, 3 NaN.
        INCLUDE (rtcommon.inc)

; The saves of a binary routine: lr, ea, qr0, qr8.
SAVES   EQU     18 + RA

        IF MODULE == M_DROUND
; $$dround: m in qr0, E in er8 (signed), the sign in bit 7 of r10. Returns the double
; in qr0; changes r0-r14 and the flags.
        PUBLIC  $$dround
$$J5_dround SEGMENT CODE
        RSEG    $$J5_dround
$$dround:
        AND     R10, #80H
        MOV     R11, R0
        OR      R11, R1
        OR      R11, R2
        OR      R11, R3
        OR      R11, R4
        OR      R11, R5
        OR      R11, R6
        OR      R11, R7
        BNE     nbytes
        MOV     R7, R10                 ; a signed zero
        RT
; Normalise while E stays above 1: by bytes, then by bits.
nbytes: CMP     R7, #0
        BNE     nbits
        CMP     R8, #9
        CMPC    R9, #0
        BLTS    nbits
        MOV     R7, R6
        MOV     R6, R5
        MOV     R5, R4
        MOV     R4, R3
        MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        ADD     ER8, #-8
        BAL     nbytes
nbits:  TB      R7.7
        BNE     normal
        CMP     R8, #2
        CMPC    R9, #0
        BLTS    normal
        SLLC    R7, #1
        SLLC    R6, #1
        SLLC    R5, #1
        SLLC    R4, #1
        SLLC    R3, #1
        SLLC    R2, #1
        SLLC    R1, #1
        SLL     R0, #1
        ADD     ER8, #-1
        BAL     nbits
; Below the normal range: shift right by 1 - E with the sticky bit, E = 1.
normal: CMP     R8, #1
        CMPC    R9, #0
        BGES    round
        MOV     R12, #1
        MOV     R13, #0
        SUB     R12, R8
        SUBC    R13, R9
        MOV     ER8, #1
        CMP     R12, #64
        CMPC    R13, #0
        BLT     close
        MOV     R0, #1
        MOV     R1, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     ER6, #0
        BAL     round
close:  MOV     R11, #0
sbytes: CMP     R12, #8
        BLT     sbits
        OR      R11, R0
        MOV     R0, R1
        MOV     R1, R2
        MOV     R2, R3
        MOV     R3, R4
        MOV     R4, R5
        MOV     R5, R6
        MOV     R6, R7
        MOV     R7, #0
        ADD     R12, #-8
        BAL     sbytes
sbits:  CMP     R12, #0
        BEQ     sticky
        MOV     R13, R0
        MOV     R14, #8
        SUB     R14, R12
        SLL     R13, R14                ; the bits that leave r0
        OR      R11, R13
        SRLC    R0, R12
        SRLC    R1, R12
        SRLC    R2, R12
        SRLC    R3, R12
        SRLC    R4, R12
        SRLC    R5, R12
        SRLC    R6, R12
        SRL     R7, R12
sticky: CMP     R11, #0
        BEQ     round
        OR      R0, #1
; To nearest, ties to even: bits 10-0 lie below the last kept bit (bit 3 of r1).
round:  MOV     R11, R1
        AND     R11, #07H
        CMP     R0, #0
        CMPC    R11, #04H
        BLT     pack
        BNE     up
        TB      R1.3
        BEQ     pack
up:     ADD     R1, #08H
        ADDC    R2, #0
        ADDC    R3, #0
        ADDC    R4, #0
        ADDC    R5, #0
        ADDC    R6, #0
        ADDC    R7, #0
        BGE     pack
        MOV     R7, #80H                ; carried out: 1.0 * 2^(E + 1)
        ADD     ER8, #1
pack:   CMP     R8, #0FFH
        CMPC    R9, #07H
        BGES    infinite
        TB      R7.7
        BNE     biased
        MOV     ER8, #0                 ; subnormal
biased: MOV     R0, R1                  ; m >> 11: a byte, then three bits
        MOV     R1, R2
        MOV     R2, R3
        MOV     R3, R4
        MOV     R4, R5
        MOV     R5, R6
        MOV     R6, R7
        SRLC    R0, #3
        SRLC    R1, #3
        SRLC    R2, #3
        SRLC    R3, #3
        SRLC    R4, #3
        SRLC    R5, #3
        SRL     R6, #3
        AND     R6, #0FH                ; without the hidden bit
        MOV     R11, R8
        SLL     R11, #4
        OR      R6, R11
        MOV     R11, R8
        MOV     R12, R9
        SRLC    R11, #4
        MOV     R7, R11
        OR      R7, R10
        RT
infinite:
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     R6, #0F0H
        MOV     R7, #7FH
        OR      R7, R10
        RT
        ENDIF

        IF MODULE == M_DUNPACK
; $$dunpack: the double in qr0. Returns its class in r11, its sign in bit 7 of r10
; and, when finite, m (normalised) in qr0 and E in er8. Changes r0-r11 and the flags.
        PUBLIC  $$dunpack
$$J5_dunpack SEGMENT CODE
        RSEG    $$J5_dunpack
$$dunpack:
        MOV     R10, R7
        AND     R10, #80H
        AND     R7, #7FH
        MOV     R8, R6
        MOV     R9, R7
        SRLC    R8, #4
        SRL     R9, #4
        AND     R6, #0FH
        CMP     R8, #0FFH
        CMPC    R9, #07H
        BNE     finite
        MOV     R11, R0
        OR      R11, R1
        OR      R11, R2
        OR      R11, R3
        OR      R11, R4
        OR      R11, R5
        OR      R11, R6
        BNE     nan
        MOV     R11, #2
        RT
nan:    MOV     R11, #3
        RT
finite: MOV     R11, R8
        OR      R11, R9
        BNE     normal
        MOV     R11, R0
        OR      R11, R1
        OR      R11, R2
        OR      R11, R3
        OR      R11, R4
        OR      R11, R5
        OR      R11, R6
        BNE     subnormal
        MOV     R7, #0
        RT                              ; zero, class 0
subnormal:
        MOV     ER8, #1
        BAL     place
normal: OR      R6, #10H
place:  MOV     R7, R6                  ; m = the 53 bits << 11
        MOV     R6, R5
        MOV     R5, R4
        MOV     R4, R3
        MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        SLLC    R7, #3
        SLLC    R6, #3
        SLLC    R5, #3
        SLLC    R4, #3
        SLLC    R3, #3
        SLLC    R2, #3
        SLL     R1, #3
        MOV     R11, #1
nbytes: CMP     R7, #0
        BNE     nbits
        MOV     R7, R6
        MOV     R6, R5
        MOV     R5, R4
        MOV     R4, R3
        MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        ADD     ER8, #-8
        BAL     nbytes
nbits:  TB      R7.7
        BNE     done
        SLLC    R7, #1
        SLLC    R6, #1
        SLLC    R5, #1
        SLLC    R4, #1
        SLLC    R3, #1
        SLLC    R2, #1
        SLLC    R1, #1
        SLL     R0, #1
        ADD     ER8, #-1
        BAL     nbits
done:   RT
        ENDIF

        IF MODULE == M_DADDC
; $$daddc: called by dadd and dsub right after their saves; adds the two operands on
; the stack and leaves the sum over the first. Changes every register but sp, and ea.
        PUBLIC  $$daddc
        EXTRN   CODE : $$dunpack
        EXTRN   CODE : $$dround
ARGS    EQU     24 + RA + SAVES         ; the second operand, from sp below
$$J5_daddc SEGMENT CODE
        RSEG    $$J5_daddc
$$daddc:
        PUSH    LR
        ADD     SP, #-24                ; a unpacked at sp, b at sp + 12
        MOV     ER0, SP
        LEA     ARGS[ER0]
        L       QR0, [EA]
        BL      $$dunpack
        MOV     ER12, SP
        LEA     12[ER12]
        ST      QR0, [EA+]
        ST      ER8, [EA+]
        ST      ER10, [EA]
        MOV     ER0, SP
        LEA     ARGS+8[ER0]
        L       QR0, [EA]
        BL      $$dunpack
        MOV     ER14, SP
        LEA     [ER14]
        ST      QR0, [EA+]
        ST      ER8, [EA+]
        ST      ER10, [EA]
        L       R12, 22[ER14]           ; b's sign
        L       R13, 23[ER14]           ; b's class
        CMP     R11, #3
        BEQ     nan
        CMP     R13, #3
        BEQ     nan
        CMP     R11, #2
        BNE     afinite
        CMP     R13, #2
        BNE     leave                   ; the first operand stands
        CMP     R10, R12
        BEQ     leave
        BAL     nan                     ; inf - inf
afinite:
        CMP     R13, #2
        BEQ     second
        CMP     R13, #0
        BNE     bnonzero
        CMP     R11, #0
        BNE     leave
        AND     R10, R12                ; both zero: -0 only when both are
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     R6, #0
        MOV     R7, R10
        B       store
bnonzero:
        CMP     R11, #0
        BNE     general
second: MOV     ER0, SP
        LEA     ARGS[ER0]
        L       QR0, [EA]
        B       store
nan:    MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     R6, #0F8H
        MOV     R7, #7FH
        B       store
leave:  B       done                    ; the special cases' way out: beyond a short branch
; The larger magnitude P gives the exponent and the sign; r0 and r1 are the offsets of
; P's and Q's records.
general:
        L       ER12, 20[ER14]
        CMP     ER8, ER12
        BLTS    bbig
        BNE     abig
        LEA     12[ER14]
        L       QR8, [EA]
        CMP     R0, R8
        CMPC    R1, R9
        CMPC    R2, R10
        CMPC    R3, R11
        CMPC    R4, R12
        CMPC    R5, R13
        CMPC    R6, R14
        CMPC    R7, R15
        BLT     bbig
abig:   MOV     R0, #0
        MOV     R1, #12
        BAL     ordered
bbig:   MOV     R0, #12
        MOV     R1, #0
ordered:
        MOV     ER12, SP
        MOV     R14, R0
        MOV     R15, #0
        ADD     ER14, ER12              ; P
        MOV     R10, R1
        MOV     R11, #0
        ADD     ER10, ER12              ; Q
        L       ER2, 8[ER14]
        L       R6, 10[ER14]
        L       R7, 10[ER10]
        PUSH    ER2                     ; P's exponent and sign wait on the stack
        PUSH    R6
        XOR     R6, R7                  ; bit 7: the magnitudes subtract
        L       ER4, 8[ER10]
        SUB     R2, R4
        SUBC    R3, R5                  ; the exponent difference
        MOV     ER0, ER14
        LEA     [ER10]
        L       QR8, [EA]
; Align Q: the bit shift first, while its low 11 bits are still zero, so only the byte
; steps lose bits into the sticky byte.
        CMP     R2, #64
        CMPC    R3, #0
        BLT     close
        MOV     R8, #1
        MOV     R9, #0
        MOV     ER10, #0
        MOV     ER12, #0
        MOV     ER14, #0
        BAL     aligned
close:  MOV     R4, R2
        AND     R4, #7
        SRLC    R8, R4
        SRLC    R9, R4
        SRLC    R10, R4
        SRLC    R11, R4
        SRLC    R12, R4
        SRLC    R13, R4
        SRLC    R14, R4
        SRL     R15, R4
        SRL     R2, #3
        MOV     R5, #0
bytes:  CMP     R2, #0
        BEQ     sticky
        OR      R5, R8
        MOV     R8, R9
        MOV     R9, R10
        MOV     R10, R11
        MOV     R11, R12
        MOV     R12, R13
        MOV     R13, R14
        MOV     R14, R15
        MOV     R15, #0
        ADD     R2, #-1
        BAL     bytes
sticky: CMP     R5, #0
        BEQ     aligned
        OR      R8, #1
aligned:
        LEA     [ER0]
        TB      R6.7
        BNE     subtract
        L       QR0, [EA]
        ADD     R0, R8
        ADDC    R1, R9
        ADDC    R2, R10
        ADDC    R3, R11
        ADDC    R4, R12
        ADDC    R5, R13
        ADDC    R6, R14
        ADDC    R7, R15
        MOV     R8, #0
        BGE     summed
        TB      R0.0                    ; carried: one bit right, the bit that leaves
        SRLC    R0, #1                  ; stays sticky
        SRLC    R1, #1
        SRLC    R2, #1
        SRLC    R3, #1
        SRLC    R4, #1
        SRLC    R5, #1
        SRLC    R6, #1
        SRL     R7, #1
        BEQ     kept
        OR      R0, #1
kept:   OR      R7, #80H
        MOV     R8, #1
summed: POP     R10
        POP     ER12
        ADD     R12, R8
        ADDC    R13, #0
        MOV     ER8, ER12
        BAL     rounded
subtract:
        L       QR0, [EA]
        SUB     R0, R8
        SUBC    R1, R9
        SUBC    R2, R10
        SUBC    R3, R11
        SUBC    R4, R12
        SUBC    R5, R13
        SUBC    R6, R14
        SUBC    R7, R15
        POP     R10
        POP     ER8
        MOV     R11, R0
        OR      R11, R1
        OR      R11, R2
        OR      R11, R3
        OR      R11, R4
        OR      R11, R5
        OR      R11, R6
        OR      R11, R7
        BNE     rounded
        MOV     R10, #0                 ; exact cancellation gives +0
rounded:
        BL      $$dround
store:  MOV     ER12, SP
        LEA     ARGS+8[ER12]
        ST      QR0, [EA]
done:   ADD     SP, #24
        POP     PC
        ENDIF

        IF MODULE == M_DADD || MODULE == M_DSUB
        PUBLIC  NAME
        EXTRN   CODE : $$daddc
$$J5_dadd SEGMENT CODE
        RSEG    $$J5_dadd
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        IF MODULE == M_DSUB
        MOV     ER0, SP
        L       R2, SAVES+7[ER0]        ; the second operand's sign
        XOR     R2, #80H
        ST      R2, SAVES+7[ER0]
        ENDIF
        BL      $$daddc
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_DMUL || MODULE == M_DDIV
; Both operands unpacked into records on the stack, the special cases by class, then
; the significands multiplied or divided and rounded once by $$dround. Locals: a's
; record at sp (its exponent and sign become the result's), b's at sp + 12, then the
; product's 16 bytes.
        PUBLIC  NAME
        EXTRN   CODE : $$dunpack
        EXTRN   CODE : $$dround
LOCALS  EQU     40
ARGS    EQU     LOCALS + SAVES
        IF MODULE == M_DMUL
$$J5_dmul SEGMENT CODE
        RSEG    $$J5_dmul
        ELSE
$$J5_ddiv SEGMENT CODE
        RSEG    $$J5_ddiv
        ENDIF
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        ADD     SP, #-LOCALS
        MOV     ER0, SP
        LEA     ARGS[ER0]
        L       QR0, [EA]
        BL      $$dunpack
        MOV     ER12, SP
        LEA     12[ER12]
        ST      QR0, [EA+]
        ST      ER8, [EA+]
        ST      ER10, [EA]
        MOV     ER0, SP
        LEA     ARGS+8[ER0]
        L       QR0, [EA]
        BL      $$dunpack
        MOV     ER14, SP
        LEA     [ER14]
        ST      QR0, [EA+]
        L       R12, 22[ER14]           ; b's sign
        L       R13, 23[ER14]           ; b's class
        XOR     R10, R12                ; the result's sign
        BAL     classes
; The special results, within reach of the class tests.
nan:    MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     R6, #0F8H
        MOV     R7, #7FH
        B       store
infinite:
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     R6, #0F0H
        MOV     R7, #7FH
        OR      R7, R10
        B       store
zero:   MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     R6, #0
        MOV     R7, R10
        B       store
classes:
        CMP     R11, #3
        BEQ     nan
        CMP     R13, #3
        BEQ     nan
        IF MODULE == M_DMUL
        CMP     R11, #2
        BNE     afinite
        CMP     R13, #0
        BEQ     nan                     ; inf * 0
        BAL     infinite
afinite:
        CMP     R13, #2
        BNE     bfinite
        CMP     R11, #0
        BEQ     nan
        BAL     infinite
bfinite:
        CMP     R11, #0
        BEQ     zero
        CMP     R13, #0
        BEQ     zero
; E = Ea + Eb - 1022 (adding FC02h).
        L       ER12, 20[ER14]
        ADD     ER8, ER12
        ADD     R8, #02H
        ADDC    R9, #0FCH
        ST      ER8, 8[ER14]
        ST      R10, 10[ER14]
; The 112-bit product of the 56-bit significands (a's and b's bytes 1-7) in the 16
; bytes at sp + 24, a row at a time: row = a * b[i] in r0-r7 (each byte product's low
; byte added, its high byte carried into the next), then added at byte i, its carry
; into byte i + 8, which no earlier row reached.
        MOV     ER0, #0
        MOV     ER2, #0
        MOV     ER4, #0
        MOV     ER6, #0
        LEA     24[ER14]
        ST      QR0, [EA+]
        ST      QR0, [EA]
        MOV     ER12, SP
        ADD     ER12, #13               ; b[i]
        ADD     ER14, #24               ; the product at byte i
        MOV     R11, #7
row:    L       R10, [ER12]
        ADD     ER12, #1
        MOV     ER8, SP
        LEA     1[ER8]
        L       R8, [EA+]
        MUL     ER8, R10
        MOV     R0, R8
        MOV     R1, R9
        L       R8, [EA+]
        MUL     ER8, R10
        ADD     R1, R8
        MOV     R2, R9
        ADDC    R2, #0
        L       R8, [EA+]
        MUL     ER8, R10
        ADD     R2, R8
        MOV     R3, R9
        ADDC    R3, #0
        L       R8, [EA+]
        MUL     ER8, R10
        ADD     R3, R8
        MOV     R4, R9
        ADDC    R4, #0
        L       R8, [EA+]
        MUL     ER8, R10
        ADD     R4, R8
        MOV     R5, R9
        ADDC    R5, #0
        L       R8, [EA+]
        MUL     ER8, R10
        ADD     R5, R8
        MOV     R6, R9
        ADDC    R6, #0
        L       R8, [EA+]
        MUL     ER8, R10
        ADD     R6, R8
        MOV     R7, R9
        ADDC    R7, #0
        LEA     [ER14]
        L       R8, [EA]
        ADD     R8, R0
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R1
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R2
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R3
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R4
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R5
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R6
        ST      R8, [EA+]
        L       R8, [EA]
        MOV     R9, R8                  ; no carry operation right after a read
        ADDC    R8, R7
        ST      R8, [EA+]
        MOV     R8, #0
        ADDC    R8, #0
        ST      R8, [EA]
        ADD     ER14, #1
        ADD     R11, #-1
        BNE     row
; m: the product's bytes 6-13; bytes 0-5 only count as the sticky bit.
        MOV     ER14, SP
        LEA     24[ER14]
        L       XR0, [EA+]
        L       ER4, [EA+]
        OR      R0, R1
        OR      R0, R2
        OR      R0, R3
        OR      R0, R4
        OR      R0, R5
        MOV     R12, R0
        L       QR0, [EA]
        CMP     R12, #0
        BEQ     exact
        OR      R0, #1
        ELSE
        CMP     R11, #2
        BNE     afinite
        CMP     R13, #2
        BEQ     nan                     ; inf / inf
        BAL     infinite
afinite:
        CMP     R13, #2
        BEQ     zero
        CMP     R13, #0
        BNE     bnonzero
        CMP     R11, #0
        BEQ     nan                     ; 0 / 0
        BAL     infinite
bnonzero:
        CMP     R11, #0
        BEQ     zero
; E = Ea - Eb + 1023.
        L       ER12, 20[ER14]
        SUB     R8, R12
        SUBC    R9, R13
        ADD     R8, #0FFH
        ADDC    R9, #03H
        ST      ER8, 8[ER14]
        ST      R10, 10[ER14]
; 56 quotient bits of a * 2^55 / b on the 56-bit significands (bytes 1-7, bit 55 set):
; the remainder in r0-r6 starts as a / 2, below b in r8-r14; the quotient bits gather
; in r7 behind a marker bit and go to the stack a byte at a time, the highest first.
        LEA     12[ER14]                ; (word accesses need even addresses)
        L       QR8, [EA]
        MOV     R8, R9
        MOV     R9, R10
        MOV     R10, R11
        MOV     R11, R12
        MOV     R12, R13
        MOV     R13, R14
        MOV     R14, R15
        MOV     ER0, SP
        LEA     [ER0]
        L       QR0, [EA]
        MOV     R0, R1
        MOV     R1, R2
        MOV     R2, R3
        MOV     R3, R4
        MOV     R4, R5
        MOV     R5, R6
        MOV     R6, R7
        SRLC    R0, #1
        SRLC    R1, #1
        SRLC    R2, #1
        SRLC    R3, #1
        SRLC    R4, #1
        SRLC    R5, #1
        SRL     R6, #1
        MOV     R7, #1
        MOV     R15, #7
step:   TB      R6.7                    ; Z clear: the shift carries out of 56 bits
        SLLC    R6, #1
        SLLC    R5, #1
        SLLC    R4, #1
        SLLC    R3, #1
        SLLC    R2, #1
        SLLC    R1, #1
        SLL     R0, #1
        BNE     take
        CMP     R0, R8
        CMPC    R1, R9
        CMPC    R2, R10
        CMPC    R3, R11
        CMPC    R4, R12
        CMPC    R5, R13
        CMPC    R6, R14
        BLT     nought
take:   SUB     R0, R8
        SUBC    R1, R9
        SUBC    R2, R10
        SUBC    R3, R11
        SUBC    R4, R12
        SUBC    R5, R13
        SUBC    R6, R14
        SLL     R7, #1
        OR      R7, #1
        BAL     check
nought: SLL     R7, #1
check:  BGE     step                    ; the marker has not left yet
        PUSH    R7
        MOV     R7, #1
        ADD     R15, #-1
        BNE     step
        OR      R0, R1
        OR      R0, R2
        OR      R0, R3
        OR      R0, R4
        OR      R0, R5
        OR      R0, R6
        MOV     R8, R0
        POP     R1                      ; m = quotient << 8, the lowest byte first
        POP     R2
        POP     R3
        POP     R4
        POP     R5
        POP     R6
        POP     R7
        MOV     R0, #0
        CMP     R8, #0
        BEQ     exact
        MOV     R0, #1
        ENDIF
exact:  MOV     ER14, SP
        L       ER8, 8[ER14]
        L       R10, 10[ER14]
        BL      $$dround
store:  MOV     ER14, SP
        LEA     ARGS+8[ER14]
        ST      QR0, [EA]
        ADD     SP, #LOCALS
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_DNEG
        PUBLIC  NAME
$$J5_dneg SEGMENT CODE
        RSEG    $$J5_dneg
NAME:   PUSH    XR0
        MOV     ER0, SP
        L       R2, 11[ER0]             ; the operand's sign byte
        XOR     R2, #80H
        ST      R2, 11[ER0]
        POP     XR0
        RT
        ENDIF

        IF MODULE == M_DLNOT
; r0 = 1 when the operand is zero (either sign), else 0.
        PUBLIC  NAME
$$J5_dlnot SEGMENT CODE
        RSEG    $$J5_dlnot
NAME:   PUSH    XR0
        MOV     ER2, SP
        L       R0, 11[ER2]
        AND     R0, #7FH
        L       R1, 10[ER2]
        OR      R0, R1
        L       R1, 9[ER2]
        OR      R0, R1
        L       R1, 8[ER2]
        OR      R0, R1
        L       R1, 7[ER2]
        OR      R0, R1
        L       R1, 6[ER2]
        OR      R0, R1
        L       R1, 5[ER2]
        OR      R0, R1
        L       R1, 4[ER2]
        OR      R0, R1
        CMP     R0, #1                  ; C: all zero
        MOV     R0, #0
        ADDC    R0, #0
        ST      R0, [ER2]               ; over the saved r0
        POP     XR0
        RT
        ENDIF

        IF MODULE == M_DCMP
; Zeros first; then each operand becomes an ordering key (a negative one complemented,
; a positive one with bit 63 set): a NaN's key lies above +inf's or below -inf's, and
; one unsigned compare orders the rest. The caller's psw waits in the saved r0.
        PUBLIC  NAME
$$J5_dcmp SEGMENT CODE
        RSEG    $$J5_dcmp
NAME:   PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     R0, PSW
        AND     R0, #0FH                ; the caller's MIE, HC and ELEVEL
        MOV     ER2, SP
        ST      R0, 8[ER2]
        LEA     18[ER2]
        L       QR8, [EA+]              ; b
        L       QR0, [EA]               ; a
        CMP     R0, #0
        CMPC    R1, #0
        CMPC    R2, #0
        CMPC    R3, #0
        CMPC    R4, #0
        CMPC    R5, #0
        CMPC    R6, #0
        BNE     keys
        CMP     R7, #0
        BEQ     azero
        CMP     R7, #80H
        BNE     keys
azero:  CMP     R8, #0
        CMPC    R9, #0
        CMPC    R10, #0
        CMPC    R11, #0
        CMPC    R12, #0
        CMPC    R13, #0
        CMPC    R14, #0
        BNE     keys
        CMP     R15, #0
        BEQ     equal
        CMP     R15, #80H
        BEQ     equal
keys:   TB      R7.7
        BEQ     apositive
        XOR     R0, #0FFH
        XOR     R1, #0FFH
        XOR     R2, #0FFH
        XOR     R3, #0FFH
        XOR     R4, #0FFH
        XOR     R5, #0FFH
        XOR     R6, #0FFH
        XOR     R7, #0FFH
        BAL     akey
apositive:
        OR      R7, #80H
akey:   TB      R15.7
        BEQ     bpositive
        XOR     R8, #0FFH
        XOR     R9, #0FFH
        XOR     R10, #0FFH
        XOR     R11, #0FFH
        XOR     R12, #0FFH
        XOR     R13, #0FFH
        XOR     R14, #0FFH
        XOR     R15, #0FFH
        BAL     bkey
bpositive:
        OR      R15, #80H
bkey:   CMP     R0, #1                  ; a's key above FFF0000000000000h: NaN
        CMPC    R1, #0
        CMPC    R2, #0
        CMPC    R3, #0
        CMPC    R4, #0
        CMPC    R5, #0
        CMPC    R6, #0F0H
        CMPC    R7, #0FFH
        BGE     greater
        CMP     R0, #0FFH               ; below 000FFFFFFFFFFFFFh: NaN
        CMPC    R1, #0FFH
        CMPC    R2, #0FFH
        CMPC    R3, #0FFH
        CMPC    R4, #0FFH
        CMPC    R5, #0FFH
        CMPC    R6, #0FH
        CMPC    R7, #0
        BLT     greater
        CMP     R8, #1
        CMPC    R9, #0
        CMPC    R10, #0
        CMPC    R11, #0
        CMPC    R12, #0
        CMPC    R13, #0
        CMPC    R14, #0F0H
        CMPC    R15, #0FFH
        BGE     greater
        CMP     R8, #0FFH
        CMPC    R9, #0FFH
        CMPC    R10, #0FFH
        CMPC    R11, #0FFH
        CMPC    R12, #0FFH
        CMPC    R13, #0FFH
        CMPC    R14, #0FH
        CMPC    R15, #0
        BLT     greater
        CMP     R0, R8
        CMPC    R1, R9
        CMPC    R2, R10
        CMPC    R3, R11
        CMPC    R4, R12
        CMPC    R5, R13
        CMPC    R6, R14
        CMPC    R7, R15
        BEQ     equal
        BGE     greater
        MOV     R1, #0A0H               ; below: C and S
        BAL     flags
equal:  MOV     R1, #40H
        BAL     flags
greater:
        MOV     R1, #0                  ; above or unordered
flags:  MOV     ER2, SP
        L       R0, 8[ER2]
        OR      R0, R1
        ST      R0, 8[ER2]
        POP     QR8
        POP     QR0
        POP     EA
        RT
        ENDIF

        END
