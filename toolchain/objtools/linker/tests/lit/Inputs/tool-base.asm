; A program whose start-up and main the run-time library's start-up joins: the reset
; vector names $$start_up, which only /CC's longj5.lib defines.
        TYPE    (M610)
        MODEL SMALL, NEAR
        STACKSEG 40H
        PUBLIC  _main
        EXTRN   CODE : $$start_up
        CSEG    AT 2
        DW      $$start_up
        CSEG    AT 100H
_main:  B       _main
        END
