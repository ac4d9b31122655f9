// The fuzzers' command line made independent of the current folder. Each
// fuzzer moves into a scratch folder of its own at its first input (the
// readers open their files in the current folder), and libFuzzer reads its
// corpus folders, input files and dictionaries, and writes its findings,
// after that: a relative path would then name something in the scratch
// folder, so a run would try one input and forget the rest, and a crash
// input would be written where it is removed again. Before libFuzzer looks
// at its arguments, every path among them becomes absolute, and findings go
// to the folder the fuzzer was started in unless -artifact_prefix says
// otherwise.
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string startFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? std::string(folder) + "/" : std::string();
}

std::string absolute(const std::string &path, const std::string &start)
{
    return path.empty() || path[0] == '/' ? path : start + path;
}

// The flags whose value is a path (seed_inputs is a list of them, or @FILE).
const char *const PathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                 "-features_dir=", "-merge_control_file=", "-seed_inputs="};

std::string absoluteArgument(const std::string &argument, const std::string &start)
{
    if (argument.empty())
        return argument;
    if (argument[0] != '-')
        return absolute(argument, start);
    for (const char *flag : PathFlags) {
        size_t length = strlen(flag);
        if (argument.compare(0, length, flag) != 0)
            continue;
        std::string value = argument.substr(length);
        if (std::string(flag) != "-seed_inputs=")
            return flag + absolute(value, start);
        if (!value.empty() && value[0] == '@')
            return flag + ("@" + absolute(value.substr(1), start));
        std::string list;
        for (size_t from = 0; from <= value.size();) {
            size_t comma = value.find(',', from);
            if (comma == std::string::npos)
                comma = value.size();
            list += (list.empty() ? "" : ",") + absolute(value.substr(from, comma - from), start);
            from = comma + 1;
        }
        return flag + list;
    }
    return argument;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    std::string start = startFolder();
    if (start.empty())
        return 0;
    // Kept for the whole run: libFuzzer holds on to the pointers.
    static std::vector<std::string> arguments;
    static std::vector<char *> pointers;
    bool hasArtifactPrefix = false;
    for (int i = 0; i < *argc; i++) {
        std::string argument = (*argv)[i];
        hasArtifactPrefix = hasArtifactPrefix || argument.compare(0, 17, "-artifact_prefix=") == 0;
        arguments.push_back(i == 0 ? argument : absoluteArgument(argument, start));
    }
    if (!hasArtifactPrefix)
        arguments.insert(arguments.begin() + 1, "-artifact_prefix=" + start);
    for (std::string &argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = int(arguments.size());
    *argv = pointers.data();
    return 0;
}
