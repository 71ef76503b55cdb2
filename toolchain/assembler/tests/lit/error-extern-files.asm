; The error file takes every message with the line it stands on and ends with its
; closing line; the console then shows only the summary. The EXTRN declaration file
; declares each public name with its usage type and distance.
; RUN: rm -rf %t && split-file --no-leading-lines %s %t && cd %t
; RUN: env DCL=%chips Kasmo e.asm /E /X /NPR > out; echo "status=$?" >> out
; RUN: FileCheck %s --check-prefix=CON --input-file=out
; RUN: FileCheck %s --check-prefix=ERR --input-file=e.err --match-full-lines --strict-whitespace
; RUN: FileCheck %s --check-prefix=EXT --input-file=e.ext --match-full-lines --strict-whitespace
; RUN: env DCL=%chips Kasmo e.asm /X /NPR /ML > /dev/null; FileCheck %s --check-prefix=FAR --input-file=e.ext
;
; CON-NOT:  Error 29
; CON:        Error   File : e.err
; CON-NEXT:   Extern  File : e.ext
; CON:        Errors   : 1
; CON:      status=2
;
; ERR:e.asm(6):6: Error 29 : out of range : from -255 to +255
; ERR-NEXT:entry:  MOV R0, #300
; ERR-EMPTY:
; ERR-NEXT:**End of ERROR Listing.[ e.asm ]
;
; EXT:;; External symbol declaration file.
; EXT-EMPTY:
; EXT-NEXT:	EXTRN	DATA NEAR	: count
; EXT-NEXT:	EXTRN	BIT NEAR	: flag
; EXT-NEXT:	EXTRN	CODE NEAR	: entry
; EXT-NEXT:	EXTRN	NUMBER 	: LIMIT
; EXT-NEXT:;; End of listing.
;
; FAR: EXTRN CODE FAR : entry

;--- e.asm
        TYPE (M610)
        PUBLIC entry count flag
        PUBLIC LIMIT
LIMIT   EQU 10
        CSEG
entry:  MOV R0, #300
        DSEG
count:  DS 2
        BSEG
flag:   DBIT 1
        END
