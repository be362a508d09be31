/* A caller linked by a COFF linker against the SDK's COFF import libraries, without any C
 * runtime: it draws and hits a line (line_check.h), writes "coff consumer: ok VERSION" and
 * exits with 0, or exits with 1 when that failed. */
#include <windows.h>

/* A program without a C runtime supplies what the compiler may call for a record's clearing. */
void* memset(void* to, int value, size_t size) {
    unsigned char* p = (unsigned char*)to;
    while (size-- > 0) *p++ = (unsigned char)value;
    return to;
}

#include "line_check.h"

void consumerMain(void) {
    static const char ok[] = "coff consumer: ok " KOVEC_VERSION "\n";
    DWORD written;
    const int good = lineIsDrawnAndHit();
    if (good) WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), ok, sizeof ok - 1, &written, NULL);
    ExitProcess(good ? 0 : 1);
}
