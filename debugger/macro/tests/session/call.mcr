SBP @start:$$weigh$call@
DBP
RBP *
DBP
