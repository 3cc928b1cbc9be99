// Two processes that import two drawings of one folder at the same time, round
// after round, as two hosts (or a batch run) do: each import must report its
// editor script as written, and afterwards the folder holds exactly one of the
// two complete scripts and no partial file.
//
//   script_race FOLDER DRAWING_A DRAWING_B ROUNDS
//       The driver: makes FOLDER afresh with copies of the two drawings, takes
//       each drawing's script alone as its reference, starts the second
//       importer, then imports the first drawing in every round and checks the
//       folder after both imports of the round.
//   script_race --importer FOLDER ROUNDS
//       The second importer, started by the driver: imports the second drawing.
//
// The two processes meet before and after every import through marker files in
// FOLDER/sync. Every import starts the item numbers from 0, so that one
// drawing's script is the same in every round. Exit status 0 when every round
// held, 1 with a message otherwise.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "circuit/circuit.h"
#include "script/script_commands.h"
#include "vrncircuit/vrncircuit.h"

namespace {

namespace fs = std::filesystem;

const char k_first_drawing[] = "first.ckt";
const char k_second_drawing[] = "second.ckt";

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What one import said about its script: "written", or why not.
std::string import_drawing(const fs::path& drawing)
{
    next_item_id = 0;
    char error[512] = "";
    InitializeWinding(nullptr, 0);
    std::string outcome;
    if (!ImportCircuit(drawing.string().c_str(), error))
        outcome = std::string("the import failed: ") + error;
    else if (g_circuit == nullptr)
        outcome = "no circuit after the import";
    else if (g_circuit->script.written)
        outcome = "written";
    else
        outcome = "not written: " + g_circuit->script.reason;
    ClearMemory(nullptr, nullptr);
    return outcome;
}

// The markers of one folder's meetings. A marker is written whole under
// another name and then renamed, so that it is never seen half written.
class meeting {
public:
    explicit meeting(const fs::path& folder) : sync_(folder / "sync") {}

    void make() const { fs::create_directories(sync_); }

    void signal(const std::string& name, const std::string& text = "") const
    {
        const fs::path ready = sync_ / (name + ".new");
        std::ofstream(ready, std::ios::binary) << text;
        fs::rename(ready, sync_ / name);
    }

    // Waits for the marker; false when the other process gave up (or never
    // came within a minute).
    bool wait(const std::string& name) const
    {
        std::string ignored;
        return wait(name, ignored, false);
    }

    // Waits for the marker and its text, which is never empty: under wine a
    // marker just moved in place may be seen a moment before it can be read.
    bool wait(const std::string& name, std::string& text) const { return wait(name, text, true); }

private:
    bool wait(const std::string& name, std::string& text, bool with_text) const
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        std::error_code error;
        for (;;) {
            if (fs::exists(sync_ / name, error)) {
                if (!with_text)
                    return true;
                text = read_all(sync_ / name);
                if (!text.empty())
                    return true;
            }
            if (fs::exists(sync_ / "stop", error) || std::chrono::steady_clock::now() > give_up)
                return false;
            std::this_thread::yield();
        }
    }

    fs::path sync_;
};

std::string marker(const char* what, int importer, int round)
{
    return std::string(what) + "-" + std::to_string(importer) + "-" + std::to_string(round);
}

// The names in the folder that begin like the script's but are not the script:
// partial files left behind.
std::vector<std::string> leftovers(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("VeltrCkt.vbs", 0) == 0 && name != "VeltrCkt.vbs")
            names.push_back(name);
    }
    return names;
}

int importer(const fs::path& folder, int rounds)
{
    const meeting meet(folder);
    for (int round = 0; round < rounds; ++round) {
        meet.signal(marker("go", 1, round));
        if (!meet.wait(marker("go", 0, round)))
            return 1;
        meet.signal(marker("done", 1, round), import_drawing(folder / k_second_drawing));
    }
    return 0;
}

#if defined(_WIN32)
using child_process = std::intptr_t;

bool start_importer(const char*, const fs::path& folder, int rounds, child_process& child)
{
    char self[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    if (length == 0 || length >= sizeof self)
        return false;
    // The paths are quoted, since the C runtime joins the arguments with blanks.
    const std::string program = "\"" + std::string(self) + "\"";
    const std::string where = "\"" + folder.string() + "\"";
    const std::string count = std::to_string(rounds);
    const char* args[] = {program.c_str(), "--importer", where.c_str(), count.c_str(), nullptr};
    child = _spawnv(_P_NOWAIT, self, args);
    return child != -1;
}

int finish_importer(child_process child)
{
    int status = 1;
    return _cwait(&status, child, 0) == -1 ? 1 : status;
}
#else
using child_process = pid_t;

bool start_importer(const char* self, const fs::path& folder, int rounds, child_process& child)
{
    std::string program = self;
    std::string option = "--importer";
    std::string where = folder.string();
    std::string count = std::to_string(rounds);
    char* args[] = {program.data(), option.data(), where.data(), count.data(), nullptr};
    return posix_spawn(&child, self, nullptr, nullptr, args, environ) == 0;
}

int finish_importer(child_process child)
{
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
#endif

int fail(const meeting& meet, const std::string& message)
{
    std::fprintf(stderr, "script_race: %s\n", message.c_str());
    meet.signal("stop");
    return 1;
}

int driver(const char* self, const fs::path& folder, const fs::path& first, const fs::path& second,
           int rounds)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    fs::copy_file(first, folder / k_first_drawing);
    fs::copy_file(second, folder / k_second_drawing);
    const meeting meet(folder);

    // Each drawing's script, written alone.
    std::string references[2];
    const char* const drawings[2] = {k_first_drawing, k_second_drawing};
    for (int i = 0; i < 2; ++i) {
        const std::string outcome = import_drawing(folder / drawings[i]);
        if (outcome != "written")
            return fail(meet, std::string(drawings[i]) + " alone: " + outcome);
        references[i] = read_all(folder / "VeltrCkt.vbs");
    }
    if (references[0].empty() || references[0] == references[1])
        return fail(meet, "the two drawings need two different scripts");

    meet.make();
    child_process child{};
    if (!start_importer(self, folder, rounds, child))
        return fail(meet, "cannot start the second importer");
    // A failure once the importer runs stops it too, and waits for it.
    const auto stop = [&](const std::string& message) {
        fail(meet, message);
        (void)finish_importer(child);
        return 1;
    };
    int kept[2] = {0, 0};
    for (int round = 0; round < rounds; ++round) {
        const std::string where = "round " + std::to_string(round) + ": ";
        meet.signal(marker("go", 0, round));
        if (!meet.wait(marker("go", 1, round)))
            return stop(where + "the second importer did not come");
        const std::string outcome = import_drawing(folder / k_first_drawing);
        std::string other;
        if (!meet.wait(marker("done", 1, round), other))
            return stop(where + "the second importer did not finish");
        if (outcome != "written")
            return stop(where + k_first_drawing + ": " + outcome);
        if (other != "written")
            return stop(where + k_second_drawing + ": " + other);
        if (!fs::exists(folder / "VeltrCkt.vbs"))
            return stop(where + "VeltrCkt.vbs is missing");
        const std::string script = read_all(folder / "VeltrCkt.vbs");
        if (script == references[0])
            ++kept[0];
        else if (script == references[1])
            ++kept[1];
        else
            return stop(where + "VeltrCkt.vbs is neither drawing's complete script");
        const std::vector<std::string> left = leftovers(folder);
        if (!left.empty())
            return stop(where + left.front() + " was left behind");
    }
    const int status = finish_importer(child);
    if (status != 0)
        return fail(meet, "the second importer ended with status " + std::to_string(status));
    std::printf("%d rounds: the script of %s stayed in %d, that of %s in %d\n", rounds, k_first_drawing,
                kept[0], k_second_drawing, kept[1]);
    fs::remove_all(folder, ignored);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 4 && std::string(argv[1]) == "--importer")
            return importer(argv[2], std::stoi(argv[3]));
        if (argc == 5)
            return driver(argv[0], argv[1], argv[2], argv[3], std::stoi(argv[4]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "script_race: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: script_race FOLDER DRAWING_A DRAWING_B ROUNDS\n"
                 "       script_race --importer FOLDER ROUNDS\n");
    return 2;
}
