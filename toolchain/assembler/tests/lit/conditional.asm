; Conditional assembly: only the active branch is assembled, a false block evaluates
; nothing, and misplaced or too deep directives are reported.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: env DCL=%chips Kasmo c.asm /NO /NPR > out; echo "status=$?" >> out
; RUN: FileCheck %s --input-file=out
;
; CHECK-NOT:  Error 19
; CHECK:      c.asm(8):8: Error 01 : bad syntax
; CHECK-NEXT: reached
; CHECK-NEXT: c.asm(19):19: Error 62 : misplaced ELSE directive
; CHECK-NEXT: {{ +}}ELSE
; CHECK-NEXT: c.asm(21):21: Error 61 : misplaced ENDIF directive
; CHECK-NEXT: {{ +}}ENDIF
; CHECK-NEXT: c.asm(37):37: Error 64 : too many conditional directive nesting levels
; CHECK-NEXT: {{ +}}IF 1
; CHECK-NEXT: c.asm(38):38: Error 63 : unexpected end of file in conditional directive
; CHECK:        Errors   : 5
; CHECK:      status=2

;--- c.asm
        TYPE (M610)
ONE     EQU 1
        IF 0
        IF UNDEFINED_NAME_IN_FALSE_BRANCH
        never
        ENDIF
        ELSE
reached
        ENDIF
        IFDEF ONE
        IFNDEF ONE
        never
        ENDIF
        ELSE
        never
        ENDIF
        IF 1
        ELSE
        ELSE
        ENDIF
        ENDIF
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        IF 1
        END
