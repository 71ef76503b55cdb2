"open string
'x
#if
