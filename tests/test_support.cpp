// Helpers shared by the unit tests.
#include "tests/test_support.h"

#include <allegro.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

void initAllegroWithoutDisplay()
{
    static bool installed = false;
    if (installed)
        return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    installed = true;
}

ScratchFolder::ScratchFolder()
{
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd))
        previous = cwd;
    char pattern[] = "/tmp/thesstest.XXXXXX";
    if (mkdtemp(pattern))
        path = pattern;
    if (!path.empty() && chdir(path.c_str()) != 0)
        path.clear();
}

static int removeEntry(const char *file, const struct stat *, int, struct FTW *)
{
    return remove(file);
}

ScratchFolder::~ScratchFolder()
{
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        return;
    if (!path.empty()) {
        // A test may have made the folder read-only.
        chmod(path.c_str(), 0700);
        nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

bool writeBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

std::vector<uint8_t> readBytes(const std::string &path)
{
    std::vector<uint8_t> bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    int c;
    while ((c = getc(file)) != EOF)
        bytes.push_back(uint8_t(c));
    fclose(file);
    return bytes;
}
