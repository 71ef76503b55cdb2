/* The primes below 2000 by the sieve of Eratosthenes, one flag a byte. */
#define LIMIT 2000
unsigned char composite[LIMIT];
int primes;
unsigned int largest;

void sieve(void)
{
    unsigned int i, j;
    for (i = 0; i < LIMIT; i++)
        composite[i] = 0;
    primes = 0;
    for (i = 2; i < LIMIT; i++) {
        if (composite[i])
            continue;
        primes++;
        largest = i;
        for (j = i + i; j < LIMIT; j += i)
            composite[j] = 1;
    }
}

void main(void)
{
    sieve();
    for (;;)
        ;
}
