/* Calls the library once with its trace on standard error, then waits until
 * its standard input closes: the trace must have reached a reader by then,
 * not only when the program ends. */
#include "ZDS4_DLL.h"

#include <stdio.h>

int main(void) {
    uint32_t count = 0;
    ZDS4_GetCount(&count);
    while (getchar() != EOF) {
    }
    return 0;
}
