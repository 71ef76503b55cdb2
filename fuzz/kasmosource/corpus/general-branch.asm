        TYPE (M610)
        CSEG
back:   NOP
        GJMP back
        GJMP ahead
        GBNE back
        GBEQ away
        DS 300
ahead:  NOP
away:   NOP
        END
