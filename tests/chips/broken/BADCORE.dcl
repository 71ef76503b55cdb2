; A core this assembler does not know.
#CORE "Zq-K9"
#ENDDCL
