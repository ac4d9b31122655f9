// thessdemo [--largest] FOLDER: writes the demo data set (or the largest
// data set the formats allow) into a new folder.
#include "demo/demo.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

int main(int argc, char **argv)
{
    bool largest = argc == 3 && strcmp(argv[1], "--largest") == 0;
    if (argc != 2 && !largest) {
        fprintf(stderr, "usage: thessdemo [--largest] FOLDER\n");
        return 2;
    }
    const char *folder = argv[argc - 1];
    if (mkdir(folder, 0777) != 0) {
        perror(folder);
        return 1;
    }
    bool written = largest ? demo::writeLargestData(folder) : demo::writeDemoData(folder);
    if (!written) {
        fprintf(stderr, "could not write the data set into %s\n", folder);
        return 1;
    }
    return 0;
}
