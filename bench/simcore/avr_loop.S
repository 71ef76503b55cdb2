; The AVR twin of the J5 loop: the same mix (byte and word ALU, a shift, a load and a
; store, a counted branch), 12 instructions a pass, 65536 passes times the outer count
; in r23 (OUTER). Ends with interrupts off and the core asleep, which ends simavr's run.
        .text
        .global main
main:   ldi r23, OUTER
        ldi r26, 0x00
        ldi r27, 0x01          ; X = 0x0100
        ldi r28, 0x10
        ldi r29, 0x01          ; Y = 0x0110
outer:
loop:   subi r16, 0xFF         ; r16 + 1
        sbci r17, 0xFF
        mov r18, r16
        eor r18, r17
        lsl r18
        add r20, r18
        adc r21, r19
        ld r22, X
        st Y, r22
        andi r22, 0x0F
        sbiw r24, 1
        brne loop
        dec r23
        brne outer
        cli
        sleep
