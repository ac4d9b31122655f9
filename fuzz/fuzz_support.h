// Shared set-up of the reader fuzzers: a private scratch folder to work in,
// the library without a display, the input written as a game file, and the
// layouts of the inputs that hold more than one file (the seed writer makes
// its seeds with the same functions).
#pragma once
#include <allegro.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

// The readers open their files in the current folder: each fuzzer works in
// a folder of its own, in memory where /dev/shm is there (the saves' syncs
// then cost nothing), removed again when the fuzzer ends.
inline char FuzzFolder[64];

inline void removeFuzzFolder()
{
    if (DIR *dir = opendir(FuzzFolder)) {
        while (struct dirent *entry = readdir(dir)) {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                unlink((std::string(FuzzFolder) + "/" + entry->d_name).c_str());
        }
        closedir(dir);
    }
    rmdir(FuzzFolder);
}

inline void enterFuzzFolder()
{
    if (FuzzFolder[0])
        return;
    for (const char *parent : {"/dev/shm", "/tmp"}) {
        snprintf(FuzzFolder, sizeof FuzzFolder, "%s/thessfuzz.XXXXXX", parent);
        if (mkdtemp(FuzzFolder) && chdir(FuzzFolder) == 0) {
            atexit(removeFuzzFolder);
            return;
        }
    }
    abort();
}

// A failing shape loader calls allegro_exit, so this runs before each load.
inline void libraryWithoutDisplay()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
}

inline void writeInput(const char *name, const uint8_t *data, size_t size)
{
    FILE *file = fopen(name, "wb");
    if (!file)
        abort();
    if (size && fwrite(data, 1, size, file) != size)
        abort();
    fclose(file);
}

inline void put16(std::vector<uint8_t> &out, unsigned value)
{
    out.push_back(uint8_t(value & 0xff));
    out.push_back(uint8_t(value >> 8 & 0xff));
}

// The map input: the .set file's length (16-bit), the .set file, then the
// .stm file.
inline std::vector<uint8_t> mapInput(const std::vector<uint8_t> &set, const std::vector<uint8_t> &stm)
{
    std::vector<uint8_t> input;
    put16(input, unsigned(set.size()));
    input.insert(input.end(), set.begin(), set.end());
    input.insert(input.end(), stm.begin(), stm.end());
    return input;
}

// The scenario input: the map's width and height (one byte each, taken
// modulo 72 and 55, so 0 x 0 up to 71 x 54), the number of equipment
// records (16-bit, modulo 501), one bit per record that puts its units on
// the air layer (lowest bit first), then the scenario file.
struct ScenarioInput {
    int width = 0;
    int height = 0;
    std::vector<bool> airLayer;  // one per equipment record
    const uint8_t *scenario = nullptr;
    size_t scenarioSize = 0;
};

inline bool parseScenarioInput(const uint8_t *data, size_t size, ScenarioInput &input)
{
    if (size < 4)
        return false;
    input.width = data[0] % 72;
    input.height = data[1] % 55;
    size_t records = (data[2] | data[3] << 8) % 501;
    size_t layerBytes = (records + 7) / 8;
    if (size < 4 + layerBytes)
        return false;
    input.airLayer.assign(records, false);
    for (size_t i = 0; i < records; i++)
        input.airLayer[i] = data[4 + i / 8] >> (i % 8) & 1;
    input.scenario = data + 4 + layerBytes;
    input.scenarioSize = size - 4 - layerBytes;
    return true;
}

inline std::vector<uint8_t> scenarioInput(int width, int height, const std::vector<bool> &airLayer,
                                          const std::vector<uint8_t> &scenario)
{
    std::vector<uint8_t> input = {uint8_t(width), uint8_t(height)};
    put16(input, unsigned(airLayer.size()));
    std::vector<uint8_t> bits((airLayer.size() + 7) / 8, 0);
    for (size_t i = 0; i < airLayer.size(); i++)
        bits[i / 8] = uint8_t(bits[i / 8] | airLayer[i] << (i % 8));
    input.insert(input.end(), bits.begin(), bits.end());
    input.insert(input.end(), scenario.begin(), scenario.end());
    return input;
}
