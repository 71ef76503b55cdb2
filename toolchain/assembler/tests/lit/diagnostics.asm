; Every message of pass 2 carries the file, its line, the listing line, the class and
; number; the statement's text follows; the summary counts them and sets the status.
; With an error file only the summary reaches the console.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: env DCL=%chips Kasmo bad.asm /NO > out; echo "status=$?" >> out
; RUN: FileCheck %s --input-file=out
; RUN: env DCL=%chips Kasmo bad.asm /E /NW > out2; echo "status=$?" >> out2
; RUN: FileCheck %s --check-prefix=ERRFILE --input-file=out2
; RUN: FileCheck %s --check-prefix=ERRTEXT --input-file=bad.err
;
; CHECK:      [{{.*}}M610.dcl] loading...
; CHECK-NEXT:   pass1...
; CHECK-NEXT:   pass2...
; CHECK-NEXT: bad.asm(5):5: Error 01 : bad syntax
; CHECK-NEXT: lonely
; CHECK-NEXT: bad.asm(6):6: Error 55 : LABEL or NAME format error
; CHECK-NEXT: one: two:
; CHECK-NEXT: bad.asm(7):7: Error 05 : illegal integer constant
; CHECK-NEXT: bad.asm(7):7: Error 04 : bad character  : @ (40)
; CHECK-NEXT: V1      EQU     12B8 @
; CHECK-NEXT: bad.asm(8):8: Error 23 : symbol redefinition  : V1
; CHECK-NEXT: V1      EQU     2
; CHECK-NEXT: bad.asm(9):9: Error 55 : LABEL or NAME format error
; CHECK-NEXT: lab:    EQU     3
; CHECK-NEXT: bad.asm(10):10: Warning 09 : address attribute not inherited
; CHECK-NEXT: V3      EQU     BUF * 2
; CHECK-NEXT: bad.asm(11):11: Error 19 : undefined symbol  : NOWHERE
; CHECK-NEXT: V4      EQU     NOWHERE
; CHECK-NEXT: bad.asm(12):12: Error 23 : symbol redefinition  : P0
; CHECK-NEXT: P0      EQU     1
; CHECK-EMPTY:
; CHECK-NEXT: {{^}}  Print   File : bad.prn
; CHECK-NEXT:   Object  File : ---
; CHECK-NEXT:   Error   File : Console
; CHECK-EMPTY:
; CHECK-NEXT:   Errors   : 8
; CHECK-NEXT:   Warnings : 1  (/Wrpeast)
; CHECK-NEXT:   Lines    : 13
; CHECK-NEXT:   Assembly End.
; CHECK:      status=2
;
; ERRFILE-NOT: Error
; ERRFILE:     Error   File : bad.err
; ERRFILE:     Warnings : 0  (/W------)
; ERRFILE:     status=2
; ERRTEXT:     bad.asm(5):5: Error 01 : bad syntax
; ERRTEXT:     **End of ERROR Listing.[ bad.asm ]

;--- bad.asm
        TYPE    (M610)
        NOROMWIN
        DSEG    AT 0E000H
BUF:    DS      4
lonely
one: two:
V1      EQU     12B8 @
V1      EQU     2
lab:    EQU     3
V3      EQU     BUF * 2
V4      EQU     NOWHERE
P0      EQU     1
        END
