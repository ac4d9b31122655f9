// The console of start-up on Windows, and files dropped on the program.
//
// A window program (linked with -mwindows) opens no console: started from
// the desktop its standard output goes nowhere, started from a command
// prompt it is not the prompt's. So a failed start would be silent. The
// output goes where the user will see it: to what the program inherited
// when that is a real file or pipe, else to the console of the program
// that started it, else into a temporary file whose text a failed start
// shows in a message box.
#include "platform/platform.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <string>
// windows.h has a BITMAP of its own, which the library's would clash with.
#define BITMAP WINDOWS_BITMAP
#include <windows.h>
#undef BITMAP

namespace {

char keptOutput[MAX_PATH];  // the temporary file, when output is kept

bool inheritedOutput()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    return out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN;
}

void keepOutput()
{
    char folder[MAX_PATH];
    if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "ths", 0, keptOutput) ||
        !freopen(keptOutput, "w+", stdout)) {
        keptOutput[0] = '\0';
        return;
    }
    // Standard error too, at the same position of the same file.
    setvbuf(stdout, nullptr, _IONBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    _dup2(_fileno(stdout), _fileno(stderr));
}

std::string keptText()
{
    std::string text;
    FILE *file = fopen(keptOutput, "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() < 64 * 1024)
        text.append(buffer, got);
    fclose(file);
    return text;
}

// The text without its leading and trailing blank lines and spaces.
std::string trimmed(const std::string &text)
{
    size_t first = text.find_first_not_of(" \r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

void StartConsole()
{
    if (!inheritedOutput()) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            freopen("CONOUT$", "w", stdout);
            freopen("CONOUT$", "w", stderr);
        } else {
            keepOutput();
        }
    }
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

void EndConsole(int status)
{
    if (!keptOutput[0])
        return;
    fflush(stdout);
    std::string text = trimmed(keptText());
    fclose(stdout);
    DeleteFileA(keptOutput);
    keptOutput[0] = '\0';
    if (status == 0)
        return;
    char line[64];
    snprintf(line, sizeof line, "\n\nthessedit ended with status %d.", status);
    text += line;
    MessageBoxA(nullptr, text.c_str(), "thessedit", MB_OK | MB_ICONERROR);
}

const char *ScenarioArgumentFromPath(const char *argument, char *number, size_t numberSize)
{
    const char *slash = strrchr(argument, '\\');
    const char *forward = strrchr(argument, '/');
    if (!slash || (forward && forward > slash))
        slash = forward;
    const char *name = slash ? slash + 1 : argument;
    // GameNNN.scn: three digits between "game" and ".scn".
    if (strlen(name) != 11 || _strnicmp(name, "game", 4) != 0 || _stricmp(name + 7, ".scn") != 0)
        return argument;
    for (int i = 4; i < 7; i++)
        if (!isdigit(static_cast<unsigned char>(name[i])))
            return argument;
    if (slash) {
        std::string folder(argument, size_t(slash - argument));
        if (folder.empty() || folder.back() == ':')
            folder += '\\';
        if (_chdir(folder.c_str()) != 0)
            return argument;
    }
    snprintf(number, numberSize, "%.3s", name + 4);
    return number;
}
