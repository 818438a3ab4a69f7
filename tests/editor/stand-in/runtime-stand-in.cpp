// Stands in for the game's runtime in the GG preview's tests, on every system: it writes its command line,
// one argument a line, to arguments.txt beside itself, copies the file "picture" beside itself to its fourth
// argument unless stand-in.txt beside itself says not to, and ends with the status stand-in.txt names
// ("<status> <writes picture: 1 or 0> [seconds to sleep first] [seconds to date the picture back]"): a
// runtime that hangs sleeps long; one dated back leaves a picture older than its start.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    if (argc < 1) return 100;
    const fs::path home = fs::path(argv[0]).parent_path();
    std::ofstream arguments(home / "arguments.txt", std::ios::binary | std::ios::trunc);
    for (int i = 0; i < argc; ++i) arguments << argv[i] << '\n';
    arguments.close();

    int status = 100;
    int writesPicture = 0;
    std::ifstream settings(home / "stand-in.txt");
    settings >> status >> writesPicture;
    if (!settings) return 100;
    int sleepSeconds = 0;
    int backdateSeconds = 0;
    settings >> sleepSeconds >> backdateSeconds;
    std::this_thread::sleep_for(std::chrono::seconds(sleepSeconds));
    if (writesPicture && argc > 4) {
        std::error_code error;
        fs::copy_file(home / "picture", fs::path(argv[4]), fs::copy_options::overwrite_existing, error);
        if (!error && backdateSeconds > 0) {
            const fs::file_time_type written = fs::last_write_time(fs::path(argv[4]), error);
            if (!error) fs::last_write_time(fs::path(argv[4]), written - std::chrono::seconds(backdateSeconds), error);
        }
        if (error) return 100;
    }
    return status;
}
