/* The number of readings, shared by the table and the code that walks it. */
#define READINGS 6
