// Stands in for the external updater in tests. It records how it was started into the file named
// by FAB_STAND_IN_RECORD (its process id, the number of parameters, its working directory and the
// job file lying next to it), then stays alive for FAB_STAND_IN_MS milliseconds and ends with the
// exit code FAB_STAND_IN_EXIT (0 when unset).

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (const char* record = std::getenv("FAB_STAND_IN_RECORD")) {
        const fs::path job = fs::path(argv[0]).parent_path() / "Ethernet_Update.xml";
        std::ifstream in(job, std::ios::binary);
        const std::string job_text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        std::ofstream out(record, std::ios::binary | std::ios::trunc);
        out << "pid=" << ::getpid() << "\nparameters=" << argc - 1
            << "\ncwd=" << fs::current_path().string() << "\njob=" << job_text;
    }
    if (const char* ms = std::getenv("FAB_STAND_IN_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoll(ms)));
    const char* code = std::getenv("FAB_STAND_IN_EXIT");
    return code ? std::atoi(code) : 0;
}
