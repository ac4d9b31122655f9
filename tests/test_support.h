// Helpers shared by the unit tests: Allegro without a display, a scratch
// folder to work in, and files written from bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BITMAP;

// Installs Allegro with no system driver (memory bitmaps only); idempotent.
void initAllegroWithoutDisplay();

// Makes a fresh empty folder and changes into it; the destructor goes back
// and removes it.
struct ScratchFolder {
    std::string path;
    std::string previous;
    ScratchFolder();
    ~ScratchFolder();
};

bool writeBytes(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> readBytes(const std::string &path);
