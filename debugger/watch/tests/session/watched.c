/* The objects a watch shows besides those of call.c and structs.c: a text in a character
   array, an array of int, enumerations with and without an enumerator of their value,
   bit fields, and a long text and an array of structures for the refresh benchmark. */
enum colour { RED = 1, GREEN, BLUE };
struct flags { unsigned int ready : 1; unsigned int mode : 3; };

char name[8];
int table[3];
enum colour shade;
enum colour odd;
struct flags state;
int done;
char text[1024];
struct flags many[20];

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
    text[0] = 'J';
    text[1] = '5';
    many[19].mode = 3;
    done = 1;
}
