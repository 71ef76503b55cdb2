        INCLUDE (rtcommon.inc)
        END
