/* A loop over an array: its sum, its largest element and a count of each value's low bits. */
int table[6] = { 3, 1, 4, 1, 5, 9 };
int total;
int largest;
unsigned char counts[4];

void main(void)
{
    int i;

    total = 0;
    largest = table[0];
    for (i = 0; i < 6; i++) {
        total += table[i];
        if (table[i] > largest)
            largest = table[i];
        counts[table[i] & 3]++;
    }
}
