; The test switches: /!1 dumps the symbol table by hash bucket after pass 1, /!0 traces
; the general branch optimisation, segment by segment and iteration by iteration.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: env DCL=%chips Kasmo t.asm /NO /NPR '/!1' | FileCheck %s --check-prefix=HASH
; RUN: env DCL=%chips Kasmo t.asm /NO /NPR /G '/!0' | FileCheck %s --check-prefix=TRACE
;
; HASH:      =================hash dump================
; HASH-NEXT: 0 : 
; HASH:      {{^[0-9]+ : (.*->)?}}there->{{.*$}}
; HASH:      8195 : 
; HASH-NOT:  8196 :
;
; TRACE:      branch optimization...============================================================
; TRACE-NEXT:     GJMP SEG-ID [0]   Absolute        physical segment : 0
; TRACE-NEXT: ============================================================
; TRACE-EMPTY:
; TRACE-NEXT: ---- Try Optimizing : 1 times -------
; TRACE-NEXT: ::cannot fix branch instruction
; TRACE-NEXT: ::optimizing to SHORT(-256<=disp<=+254)
; TRACE-NEXT: ::optimizing to LONG (same segment but out of short range)
; TRACE-EMPTY:
; TRACE-NEXT: ---- Try Optimizing : 2 times -------
; TRACE-NEXT: ::optimizing to SHORT(-256<=disp<=+254)
; TRACE-EMPTY:
; TRACE-NEXT: ---- Try Final Optimizing -----
; TRACE-EMPTY:
; TRACE-NEXT:   pass2...

;--- t.asm
        TYPE (M610)
        CSEG
there:  GJMP mid
        GJMP there
        DS 252
mid:    GJMP away
        DS 300
away:   NOP
        END
