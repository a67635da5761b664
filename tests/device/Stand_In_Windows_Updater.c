/* Stands in for the Windows updater in tests: a Windows console program, built with mingw-w64.
   It writes "record.txt" beside itself (its working folder and the job file lying next to it),
   then ends with the exit code written in "exit_code.txt" beside it (0 when there is none). */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static void Beside_Me(char* path, const char* name)
{
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    while (length > 0 && path[length - 1] != '\\' && path[length - 1] != '/')
        --length;
    path[length] = '\0';
    strncat(path, name, MAX_PATH - length - 1);
}

int main(void)
{
    char path[MAX_PATH + 1], folder[MAX_PATH + 1], line[4096];
    int code = 0;
    FILE* in;
    FILE* out;

    Beside_Me(path, "exit_code.txt");
    if ((in = fopen(path, "r")) != NULL) {
        if (fscanf(in, "%d", &code) != 1)
            code = 0;
        fclose(in);
    }

    Beside_Me(path, "record.txt");
    if ((out = fopen(path, "wb")) == NULL)
        return 120;
    GetCurrentDirectoryA(sizeof folder, folder);
    fprintf(out, "started=1\ncwd=%s\njob=", folder);
    Beside_Me(path, "Ethernet_Update.xml");
    if ((in = fopen(path, "rb")) != NULL) {
        size_t got;
        while ((got = fread(line, 1, sizeof line, in)) > 0)
            fwrite(line, 1, got, out);
        fclose(in);
    }
    fclose(out);
    return code;
}
