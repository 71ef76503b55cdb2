/* Far data in the large model: far objects, initialised and not, written and read. */
int __far far_init = 1000;
long __far far_long;
int __far far_count;
char __far far_char = 'q';
int near_copy;
long near_sum;

void main(void)
{
    far_long = 123456L;
    far_count = far_init + 3;
    far_char += 1;
    near_copy = far_count;
    near_sum = far_long + far_count + far_char;
}
