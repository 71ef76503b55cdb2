; The float routines: IEEE 754 binary32, low byte first, rounded to nearest even with
; subnormals; an invalid operation gives the quiet NaN 7FC00000h. The caller pushes the
; first operand, then the second (fneg and flnot take one), and calls; fadd, fsub, fmul
; and fdiv leave the result where the first operand lay (the caller adds 4 to sp and
; pops it), fneg in place; flnot and fcmp answer in r0. Every other register, ea and
; DSR keep their values; the flags may change.
;
; Inside, a finite value is unpacked as a 32-bit significand m, an exponent E and a
; sign: value = m * 2^(E - 158), that is 1.xxx * 2^(E - 127) when bit 31 of m is set,
; so E is the biased exponent of a normal number. $$fround turns such a value back
; into a float, rounding once; the bits below the significand's last travel in m's low
; byte, with every bit shifted out below it ORed into bit 0.
        INCLUDE (rtcommon.inc)

; After the saves of a binary routine (lr, ea, qr0, qr8) the second operand lies at
; sp + SECOND and the first at sp + FIRST.
SECOND  EQU     18 + RA
FIRST   EQU     SECOND + 4

        IF MODULE == M_FROUND
; $$fround: m in xr0, E in er10 (signed), the sign in bit 7 of r8. Returns the float
; in xr0; changes r0-r13 and the flags.
        PUBLIC  $$fround
$$J5_fround SEGMENT CODE
        RSEG    $$J5_fround
$$fround:
        AND     R8, #80H
        MOV     R12, R0
        OR      R12, R1
        OR      R12, R2
        OR      R12, R3
        BNE     nonzero
        MOV     R3, R8                  ; a signed zero
        RT
; Normalise while E stays above 1: by bytes, then by bits.
nonzero:
        CMP     R3, #0
        BNE     bits
        CMP     R10, #9
        CMPC    R11, #0
        BLTS    bits
        MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        ADD     ER10, #-8
        BAL     nonzero
bits:   TB      R3.7
        BNE     normal
        CMP     R10, #2
        CMPC    R11, #0
        BLTS    normal
        SLLC    R3, #1
        SLLC    R2, #1
        SLLC    R1, #1
        SLL     R0, #1
        ADD     ER10, #-1
        BAL     bits
; Below the normal range: shift right by 1 - E, keeping what leaves as the sticky bit,
; and round at the subnormal position (E = 1, bit 31 clear).
normal: CMP     R10, #1
        CMPC    R11, #0
        BGES    round
        MOV     R12, #1
        MOV     R13, #0
        SUB     R12, R10
        SUBC    R13, R11
        MOV     ER10, #1
        CMP     R12, #32
        CMPC    R13, #0
        BLT     close
        MOV     R0, #1
        MOV     R1, #0
        MOV     ER2, #0
        BAL     round
close:   MOV     R9, #0
bytes:  CMP     R12, #8
        BLT     lastbits
        OR      R9, R0
        MOV     R0, R1
        MOV     R1, R2
        MOV     R2, R3
        MOV     R3, #0
        ADD     R12, #-8
        BAL     bytes
lastbits:
        CMP     R12, #0
        BEQ     sticky
        MOV     R13, R0
        MOV     R11, #8
        SUB     R11, R12
        SLL     R13, R11                ; the bits that leave r0
        OR      R9, R13
        MOV     R11, #0
        SRLC    R0, R12
        SRLC    R1, R12
        SRLC    R2, R12
        SRL     R3, R12
sticky: CMP     R9, #0
        BEQ     round
        OR      R0, #1
; To nearest, ties to even: r0 holds the bits below the last.
round:  CMP     R0, #80H
        BLT     pack
        BNE     up
        TB      R1.0
        BEQ     pack
up:     ADD     R1, #1
        ADDC    R2, #0
        ADDC    R3, #0
        BGE     pack
        MOV     R3, #80H                ; carried out: 1.0 * 2^(E + 1)
        ADD     ER10, #1
pack:   CMP     R10, #0FFH
        CMPC    R11, #0
        BGES    infinite
        TB      R3.7
        BNE     biased
        MOV     R10, #0                 ; subnormal
biased: MOV     R0, R1
        MOV     R1, R2
        MOV     R2, R3
        AND     R2, #7FH
        TB      R10.0
        BEQ     even
        OR      R2, #80H
even:   MOV     R3, R10
        SRL     R3, #1
        OR      R3, R8
        RT
infinite:
        MOV     ER0, #0
        MOV     R2, #80H
        MOV     R3, #7FH
        OR      R3, R8
        RT
        ENDIF

        IF MODULE == M_FUNPACK
; $$funpack: the float in xr0. Returns its class in r9 (0 zero, 1 finite, 2 infinite,
; 3 NaN), its sign in bit 7 of r8 and, when finite, m (normalised, bit 31 set) in xr0
; and E in er10. Changes r0-r3, r8-r11 and the flags.
        PUBLIC  $$funpack
$$J5_funpack SEGMENT CODE
        RSEG    $$J5_funpack
$$funpack:
        MOV     R8, R3
        AND     R8, #80H
        AND     R3, #7FH
        MOV     R10, R2
        MOV     R11, R3
        SRLC    R10, #7
        MOV     R11, #0
        AND     R2, #7FH
        CMP     R10, #0FFH
        BNE     finite
        MOV     R9, R0
        OR      R9, R1
        OR      R9, R2
        BNE     nan
        MOV     R9, #2
        RT
nan:    MOV     R9, #3
        RT
finite: CMP     R10, #0
        BNE     normal
        MOV     R9, R0
        OR      R9, R1
        OR      R9, R2
        BNE     subnormal
        MOV     R9, #0
        RT
subnormal:
        MOV     R10, #1
        BAL     place
normal: OR      R2, #80H
place:  MOV     R3, R2
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        MOV     R9, #1
bits:   TB      R3.7
        BNE     done
        SLLC    R3, #1
        SLLC    R2, #1
        SLL     R1, #1
        ADD     ER10, #-1
        BAL     bits
done:   RT
        ENDIF

        IF MODULE == M_FADDC
; $$faddc: xr0 + xr4 into xr0, both packed. Changes r0-r13 and the flags.
        PUBLIC  $$faddc
        EXTRN   CODE : $$fround
$$J5_faddc SEGMENT CODE
        RSEG    $$J5_faddc
$$faddc:
        MOV     R8, R3
        AND     R8, #80H
        MOV     R9, R7
        AND     R9, #80H
        AND     R3, #7FH
        AND     R7, #7FH
; The larger magnitude first: it gives the exponent and, but for exact cancellation,
; the sign.
        CMP     R0, R4
        CMPC    R1, R5
        CMPC    R2, R6
        CMPC    R3, R7
        BGE     ordered
        MOV     ER10, ER0
        MOV     ER0, ER4
        MOV     ER4, ER10
        MOV     ER10, ER2
        MOV     ER2, ER6
        MOV     ER6, ER10
        MOV     R10, R8
        MOV     R8, R9
        MOV     R9, R10
ordered:
        CMP     R2, #80H
        CMPC    R3, #7FH
        BGE     special                 ; the larger one is infinite or NaN
        MOV     R10, R4
        OR      R10, R5
        OR      R10, R6
        OR      R10, R7
        BNE     general
        MOV     R10, R0                 ; b is zero: a, or with both zero the sign
        OR      R10, R1                 ; that both have (+0 + -0 = +0)
        OR      R10, R2
        OR      R10, R3
        BNE     signed
        AND     R8, R9
signed: OR      R3, R8
        RT
special:
        CMP     R0, #0
        CMPC    R1, #0
        CMPC    R2, #80H
        CMPC    R3, #7FH
        BNE     nan
        CMP     R0, R4
        CMPC    R1, R5
        CMPC    R2, R6
        CMPC    R3, R7
        BNE     signed
        CMP     R8, R9
        BEQ     signed
nan:    MOV     ER0, #0
        MOV     R2, #0C0H
        MOV     R3, #7FH
        RT
; Unpack both: exponents in r10 and r12 (a subnormal counts as exponent 1 without the
; hidden bit), significands shifted left by 8 so that the low byte guards.
general:
        XOR     R9, R8                  ; bit 7: the magnitudes subtract
        MOV     R10, R2
        MOV     R11, R3
        SRLC    R10, #7
        MOV     R3, R2
        OR      R3, #80H
        MOV     R2, R1
        MOV     R1, R0
        MOV     R0, #0
        CMP     R10, #0
        BNE     anormal
        AND     R3, #7FH
        MOV     R10, #1
anormal:
        MOV     R12, R6
        MOV     R13, R7
        SRLC    R12, #7
        MOV     R7, R6
        OR      R7, #80H
        MOV     R6, R5
        MOV     R5, R4
        MOV     R4, #0
        CMP     R12, #0
        BNE     bnormal
        AND     R7, #7FH
        MOV     R12, #1
bnormal:
; Align b: shift right by the exponent difference. The bit shift comes first, while
; the low byte is still zero, so only the byte steps lose bits into the sticky byte.
        MOV     R13, R10
        SUB     R13, R12
        CMP     R13, #32
        BLT     close
        MOV     R4, #1
        MOV     R5, #0
        MOV     ER6, #0
        BAL     aligned
close:   MOV     R11, R13
        AND     R11, #7
        SRLC    R4, R11
        SRLC    R5, R11
        SRLC    R6, R11
        SRL     R7, R11
        SRL     R13, #3
        MOV     R12, #0
bytes:  CMP     R13, #0
        BEQ     sticky
        OR      R12, R4
        MOV     R4, R5
        MOV     R5, R6
        MOV     R6, R7
        MOV     R7, #0
        ADD     R13, #-1
        BAL     bytes
sticky: CMP     R12, #0
        BEQ     aligned
        OR      R4, #1
aligned:
        MOV     R11, #0
        TB      R9.7
        BNE     subtract
        ADD     R0, R4
        ADDC    R1, R5
        ADDC    R2, R6
        ADDC    R3, R7
        BGE     rounded
        TB      R0.0                    ; carried: one bit right, the bit that leaves
        SRLC    R0, #1                  ; stays sticky
        SRLC    R1, #1
        SRLC    R2, #1
        SRL     R3, #1
        BEQ     kept
        OR      R0, #1
kept:   OR      R3, #80H
        ADD     ER10, #1
        BAL     rounded
subtract:
        SUB     R0, R4
        SUBC    R1, R5
        SUBC    R2, R6
        SUBC    R3, R7
        MOV     R12, R0
        OR      R12, R1
        OR      R12, R2
        OR      R12, R3
        BNE     rounded
        MOV     R8, #0                  ; exact cancellation gives +0
rounded:
        B       $$fround
        ENDIF

        IF MODULE == M_FADD || MODULE == M_FSUB
        PUBLIC  NAME
        EXTRN   CODE : $$faddc
$$J5_fadd SEGMENT CODE
        RSEG    $$J5_fadd
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SECOND[ER14]
        L       XR4, [EA+]
        L       XR0, [EA]
        IF MODULE == M_FSUB
        XOR     R7, #80H
        ENDIF
        BL      $$faddc
        LEA     FIRST[ER14]
        ST      XR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_FMUL || MODULE == M_FDIV
; Both operands unpacked (b's parts kept on the stack), the special cases by class,
; then the significands multiplied or divided and rounded once by $$fround.
        PUBLIC  NAME
        EXTRN   CODE : $$funpack
        EXTRN   CODE : $$fround
        IF MODULE == M_FMUL
$$J5_fmul SEGMENT CODE
        RSEG    $$J5_fmul
        ELSE
$$J5_fdiv SEGMENT CODE
        RSEG    $$J5_fdiv
        ENDIF
NAME:   PUSH    LR
        PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     ER14, SP
        LEA     SECOND[ER14]
        L       XR0, [EA+]
        BL      $$funpack
        PUSH    XR0                     ; b: m
        PUSH    ER10                    ; E
        PUSH    ER8                     ; sign, class
        LEA     FIRST[ER14]
        L       XR0, [EA]
        BL      $$funpack
        POP     ER12                    ; r12 b's sign, r13 b's class
        XOR     R8, R12                 ; the result's sign
        CMP     R9, #3
        BEQ     nan
        CMP     R13, #3
        BEQ     nan
        IF MODULE == M_FMUL
        CMP     R9, #2
        BNE     afinite
        CMP     R13, #0
        BEQ     nan                     ; inf * 0
        BAL     infinite
afinite:
        CMP     R13, #2
        BNE     bfinite
        CMP     R9, #0
        BEQ     nan
        BAL     infinite
bfinite:
        CMP     R9, #0
        BEQ     zero
        CMP     R13, #0
        BEQ     zero
        ELSE
        CMP     R9, #2
        BNE     afinite
        CMP     R13, #2
        BEQ     nan                     ; inf / inf
        BAL     infinite
afinite:
        CMP     R13, #2
        BEQ     zero
        CMP     R13, #0
        BNE     bnonzero
        CMP     R9, #0
        BEQ     nan                     ; 0 / 0
        BAL     infinite
bnonzero:
        CMP     R9, #0
        BEQ     zero
        ENDIF
        POP     ER12                    ; b's E
        POP     XR4                     ; b's m
        IF MODULE == M_FMUL
; E = Ea + Eb - 126; the 48-bit product of the 24-bit significands (a in r1-r3, b in
; r5-r7) in r8-r13, each byte product added with its carries; m is its top 32 bits.
        ADD     ER10, ER12
        ADD     ER10, #-63
        ADD     ER10, #-63
        PUSH    ER10
        PUSH    R8
        MOV     ER8, #0
        MOV     ER10, #0
        MOV     ER12, #0
        MOV     R14, R1
        MUL     ER14, R5                ; position 0
        MOV     R8, R14
        MOV     R9, R15
        MOV     R14, R1
        MUL     ER14, R6                ; position 1
        ADD     R9, R14
        ADDC    R10, R15
        ADDC    R11, #0
        MOV     R14, R2
        MUL     ER14, R5
        ADD     R9, R14
        ADDC    R10, R15
        ADDC    R11, #0
        MOV     R14, R1
        MUL     ER14, R7                ; position 2
        ADD     R10, R14
        ADDC    R11, R15
        ADDC    R12, #0
        MOV     R14, R2
        MUL     ER14, R6
        ADD     R10, R14
        ADDC    R11, R15
        ADDC    R12, #0
        MOV     R14, R3
        MUL     ER14, R5
        ADD     R10, R14
        ADDC    R11, R15
        ADDC    R12, #0
        MOV     R14, R2
        MUL     ER14, R7                ; position 3
        ADD     R11, R14
        ADDC    R12, R15
        ADDC    R13, #0
        MOV     R14, R3
        MUL     ER14, R6
        ADD     R11, R14
        ADDC    R12, R15
        ADDC    R13, #0
        MOV     R14, R3
        MUL     ER14, R7                ; position 4
        ADD     R12, R14
        ADDC    R13, R15
        MOV     R3, R13
        MOV     R2, R12
        MOV     R1, R11
        MOV     R0, R10
        OR      R8, R9
        BEQ     exact
        OR      R0, #1
exact:  POP     R8
        POP     ER10
        ELSE
; E = Ea - Eb + 127; 32 quotient bits of ma * 2^31 / mb by restoring division on
; remainder:quotient in r7..r0, the divisor in r8-r11, the remainder always below it.
        SUB     R10, R12
        SUBC    R11, R13
        ADD     ER10, #63
        ADD     ER10, #63
        ADD     ER10, #1
        PUSH    ER10
        PUSH    R8
        MOV     R8, R5
        MOV     R9, R6
        MOV     R10, R7
        MOV     R11, #0
        MOV     R4, R1                  ; dividend ma * 2^31: the remainder part ma / 2
        MOV     R5, R2                  ; (below the divisor), ma's last bit on top of
        MOV     R6, R3                  ; the quotient part
        MOV     R7, #0
        MOV     ER0, #0
        MOV     ER2, #0
        TB      R4.0
        SRLC    R4, #1
        SRLC    R5, #1
        SRL     R6, #1
        BEQ     even
        MOV     R3, #80H
even:   MOV     R12, #32
step:   SLLC    R7, #1
        SLLC    R6, #1
        SLLC    R5, #1
        SLLC    R4, #1
        SLLC    R3, #1
        SLLC    R2, #1
        SLLC    R1, #1
        SLL     R0, #1
        CMP     R4, R8
        CMPC    R5, R9
        CMPC    R6, R10
        CMPC    R7, R11
        BLT     next
        SUB     R4, R8
        SUBC    R5, R9
        SUBC    R6, R10
        SUBC    R7, R11
        OR      R0, #1
next:   ADD     R12, #-1
        BNE     step
        OR      R4, R5
        OR      R4, R6
        OR      R4, R7
        BEQ     exact
        OR      R0, #1
exact:  POP     R8
        POP     ER10
        ENDIF
        BL      $$fround
        BAL     store
nan:    ADD     SP, #6
        MOV     ER0, #0
        MOV     R2, #0C0H
        MOV     R3, #7FH
        BAL     store
infinite:
        ADD     SP, #6
        MOV     ER0, #0
        MOV     R2, #80H
        MOV     R3, #7FH
        OR      R3, R8
        BAL     store
zero:   ADD     SP, #6
        MOV     ER0, #0
        MOV     R2, #0
        MOV     R3, R8
store:  MOV     ER14, SP
        LEA     FIRST[ER14]
        ST      XR0, [EA]
        POP     QR8
        POP     QR0
        POP     EA
        POP     PC
        ENDIF

        IF MODULE == M_FNEG
        PUBLIC  NAME
$$J5_fneg SEGMENT CODE
        RSEG    $$J5_fneg
NAME:   PUSH    XR0
        MOV     ER0, SP
        L       R2, 7[ER0]              ; the operand's sign byte
        XOR     R2, #80H
        ST      R2, 7[ER0]
        POP     XR0
        RT
        ENDIF

        IF MODULE == M_FLNOT
; r0 = 1 when the operand is zero (either sign), else 0.
        PUBLIC  NAME
$$J5_flnot SEGMENT CODE
        RSEG    $$J5_flnot
NAME:   PUSH    XR0
        MOV     ER2, SP
        L       R0, 7[ER2]
        AND     R0, #7FH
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

        IF MODULE == M_FCMP
; Each operand becomes an ordering key (a negative one complemented, a positive one
; with bit 31 set), so that one unsigned compare orders them; zeros and NaNs first.
        PUBLIC  NAME
$$J5_fcmp SEGMENT CODE
        RSEG    $$J5_fcmp
NAME:   PUSH    EA
        PUSH    QR0
        PUSH    QR8
        MOV     R0, PSW
        AND     R0, #0FH                ; the caller's MIE, HC and ELEVEL
        MOV     ER14, SP
        LEA     18[ER14]
        L       XR12, [EA+]             ; b
        L       XR8, [EA]               ; a
        MOV     R1, R11
        AND     R1, #7FH
        CMP     R8, #1
        CMPC    R9, #0
        CMPC    R10, #80H
        CMPC    R1, #7FH
        BGE     done                    ; a is NaN: unordered, "greater"
        MOV     R2, R15
        AND     R2, #7FH
        CMP     R12, #1
        CMPC    R13, #0
        CMPC    R14, #80H
        CMPC    R2, #7FH
        BGE     done
        OR      R1, R2
        OR      R1, R8
        OR      R1, R9
        OR      R1, R10
        OR      R1, R12
        OR      R1, R13
        OR      R1, R14
        BEQ     equal                   ; both zero
        TB      R11.7
        BEQ     apositive
        XOR     R8, #0FFH
        XOR     R9, #0FFH
        XOR     R10, #0FFH
        XOR     R11, #0FFH
        BAL     akey
apositive:
        OR      R11, #80H
akey:   TB      R15.7
        BEQ     bpositive
        XOR     R12, #0FFH
        XOR     R13, #0FFH
        XOR     R14, #0FFH
        XOR     R15, #0FFH
        BAL     bkey
bpositive:
        OR      R15, #80H
bkey:   CMP     R8, R12
        CMPC    R9, R13
        CMPC    R10, R14
        CMPC    R11, R15
        BEQ     equal
        BGE     done
        OR      R0, #0A0H               ; below: C and S
        BAL     done
equal:  OR      R0, #40H
done:   MOV     ER14, SP
        ST      R0, 8[ER14]             ; over the saved r0
        POP     QR8
        POP     QR0
        POP     EA
        RT
        ENDIF

        END
