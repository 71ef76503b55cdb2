/* The smallest C program: the start-up code, one store, the end of main. */
int done;

void main(void)
{
    done = 1;
}
