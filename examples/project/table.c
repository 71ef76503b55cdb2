/* The readings the program works on. */
#include "config.h"

int readings[READINGS] = { 1200, 3400, 560, 7800, 90, 2345 };
