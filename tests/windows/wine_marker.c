/* Says that a Windows program of this build's bitness really ran. A Wine
 * without the loader for it can exit 0 having run nothing at all. */
#include <stdio.h>

int main(void) {
    printf("ran as a %u-bit Windows program\n", (unsigned)(sizeof(void *) * 8));
    return 0;
}
