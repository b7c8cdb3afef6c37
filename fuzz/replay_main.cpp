// Runs every file of the given corpus folders (or single files) through the fuzz target once, so
// a build without libFuzzer replays the committed corpus as a regression test. A failing input
// aborts inside the target, so each input runs in a child process of its own: one failure does
// not hide the next, and the summary names every input that failed.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path &path, std::vector<fs::path> &files)
{
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        files.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "fuzz replay: %s is neither a file nor a folder\n", path.c_str());
        return false;
    }
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(it->path());
    }
    if (error) {
        std::fprintf(stderr, "fuzz replay: cannot list %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool readFile(const fs::path &path, std::vector<std::uint8_t> &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Runs one input in a child process; true when it returned normally.
bool runInChild(const std::vector<std::uint8_t> &bytes)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fuzz replay: fork");
        return false;
    }
    if (pid == 0) {
        // An exact-size copy, so reading past the end is caught under AddressSanitizer.
        std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
        input = {};
        // exit(), not _exit(): LeakSanitizer checks for leaks at exit.
        std::exit(0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("fuzz replay: waitpid");
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], files))
            return 2;
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "fuzz replay: no inputs found\n");
        return 2;
    }

    std::vector<std::string> failed;
    std::vector<std::uint8_t> bytes;
    for (const fs::path &file : files) {
        if (!readFile(file, bytes)) {
            std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
            failed.push_back(file.string());
        } else if (!runInChild(bytes)) {
            std::fprintf(stderr, "fuzz replay: FAILED: %s\n", file.c_str());
            failed.push_back(file.string());
        }
    }
    for (const std::string &file : failed)
        std::printf("failed: %s\n", file.c_str());
    std::printf("%zu passed, %zu failed\n", files.size() - failed.size(), failed.size());
    return failed.empty() ? 0 : 1;
}
