/* The objects a watch shows besides those of call.c and structs.c: a text in a character
   array, an array of int, enumerations with and without an enumerator of their value,
   and bit fields. */
enum colour { RED = 1, GREEN, BLUE };
struct flags { unsigned int ready : 1; unsigned int mode : 3; };

char name[8];
int table[3];
enum colour shade;
enum colour odd;
struct flags state;
int done;

void main(void)
{
    name[0] = 'a';
    name[1] = 'b';
    name[2] = 'c';
    name[3] = 0;
    table[0] = 10;
    table[1] = 20;
    table[2] = 30;
    shade = GREEN;
    odd = (enum colour)7;
    state.ready = 1;
    state.mode = 5;
    done = 1;
}
