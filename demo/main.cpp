// thessdemo FOLDER: writes the demo data set into a new folder.
#include "demo/demo.h"

#include <cstdio>
#include <sys/stat.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: thessdemo FOLDER\n");
        return 2;
    }
    if (mkdir(argv[1], 0777) != 0) {
        perror(argv[1]);
        return 1;
    }
    if (!demo::writeDemoData(argv[1])) {
        fprintf(stderr, "could not write the demo data into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
