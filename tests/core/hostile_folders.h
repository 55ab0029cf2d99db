#pragma once
// Data folders as a hostile user (or a careless sync tool) could leave them: links, pipes and
// devices where the book's files should be. Shared by the storage suite, which runs every store
// operation on them, and the model suite, which starts a model on them.

#include "tests/core/storage_support.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvanta::testing {

// A valid ledger file holding no movement.
inline constexpr std::string_view emptyLedgerFile = R"({"version": 7, "transactions": []})";

// Files outside the book that a link in the book points at: every one must stay as it was.
inline const std::map<std::string, std::string>& outsideFiles()
{
    static const std::map<std::string, std::string> files {
        {"a.pdf", "A"},
        {"b.pdf", "B"},
        {"sub/c.pdf", "C"},
        {"altro.json", std::string(emptyLedgerFile)},
    };
    return files;
}

inline void writeOutsideFiles(const std::filesystem::path& outside)
{
    for (const auto& [name, content] : outsideFiles())
        writeText(outside / name, content);
}

// Every outside file with its content, and nothing more or less.
inline std::map<std::string, std::string> outsideFilesNow(const std::filesystem::path& outside)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(outside)) {
        if (entry.is_regular_file())
            found[entry.path().lexically_relative(outside).string()] = readText(entry.path());
    }
    return found;
}

inline void makePipe(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    ::mkfifo(file.c_str(), 0600);
}

inline void makeLink(const std::filesystem::path& target, const std::filesystem::path& link)
{
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(target, link);
}

// Where one case plants its hostile entries.
struct HostilePlaces {
    std::filesystem::path outside; // files the book must never touch
    std::filesystem::path book; // the book's folder (its "movimenti.json" and "Allegati")
    std::filesystem::path backup; // one backup folder of that book, made healthy before the case plants
};

struct HostileFolder {
    const char* name;
    void (*plant)(const HostilePlaces&);
};

// The table. Each case starts from a healthy book and a healthy backup and spoils one thing.
inline const std::vector<HostileFolder>& hostileFolders()
{
    static const std::vector<HostileFolder> cases {
        {"attachments folder linked elsewhere",
            [](const HostilePlaces& p) {
                std::filesystem::remove_all(p.book / "Allegati");
                makeLink(p.outside, p.book / "Allegati");
            }},
        {"links inside the attachments folder",
            [](const HostilePlaces& p) {
                makeLink(p.outside / "a.pdf", p.book / "Allegati" / "x.pdf");
                makeLink(p.outside / "sub", p.book / "Allegati" / "cartella");
            }},
        {"ledger file linked elsewhere",
            [](const HostilePlaces& p) {
                std::filesystem::remove(p.book / "movimenti.json");
                makeLink(p.outside / "altro.json", p.book / "movimenti.json");
            }},
        {"ledger file is a pipe",
            [](const HostilePlaces& p) {
                std::filesystem::remove(p.book / "movimenti.json");
                makePipe(p.book / "movimenti.json");
            }},
        {"ledger file linked to /dev/zero",
            [](const HostilePlaces& p) {
                std::filesystem::remove(p.book / "movimenti.json");
                makeLink("/dev/zero", p.book / "movimenti.json");
            }},
        {"backup's ledger file is a pipe",
            [](const HostilePlaces& p) {
                std::filesystem::remove(p.backup / "movimenti.json");
                makePipe(p.backup / "movimenti.json");
            }},
        {"backup's ledger file linked elsewhere",
            [](const HostilePlaces& p) {
                std::filesystem::remove(p.backup / "movimenti.json");
                makeLink(p.outside / "altro.json", p.backup / "movimenti.json");
            }},
        {"backup's owner record is a pipe", [](const HostilePlaces& p) { makePipe(p.backup / "profilo.json"); }},
        {"links inside the backup's attachments",
            [](const HostilePlaces& p) {
                makeLink(p.outside / "a.pdf", p.backup / "Allegati" / "x.pdf");
                makeLink(p.outside / "sub", p.backup / "Allegati" / "cartella");
            }},
        {"backup's attachments folder linked elsewhere",
            [](const HostilePlaces& p) {
                std::filesystem::remove_all(p.backup / "Allegati");
                makeLink(p.outside, p.backup / "Allegati");
            }},
    };
    return cases;
}

// What a pipe hands a reader that opened it: content the faulty reader would take for the real file,
// so that reading a pipe shows up as a wrong result rather than as an error that happens to match.
inline std::string pipePayload(const std::filesystem::path& pipe)
{
    if (pipe.filename() == "profilo.json")
        return R"({"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "nome": "Dal tubo", "tipo": "person"})";
    return std::string(emptyLedgerFile);
}

// Keeps a writer knocking on every pipe of a folder tree while it lives: code that wrongly opens a
// pipe for reading with a blocking open is let through (it reads pipePayload, which the test's
// expectations catch) instead of hanging the suite. The writer never blocks (a pipe without a reader
// refuses a non-blocking writer at once), so no clock is involved in ending it either.
class PipeUnblocker {
public:
    explicit PipeUnblocker(const std::filesystem::path& root)
        : pipes_(pipesUnder(root))
        , thread_([this] { run(); })
    { }
    PipeUnblocker(const PipeUnblocker&) = delete;
    PipeUnblocker& operator=(const PipeUnblocker&) = delete;
    ~PipeUnblocker()
    {
        stop_ = true;
        thread_.join();
    }

private:
    static std::vector<std::filesystem::path> pipesUnder(const std::filesystem::path& root)
    {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(root, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (error)
                break;
            if (it->is_fifo(error))
                found.push_back(it->path());
        }
        return found;
    }

    void run()
    {
        // A reader gone before the payload is written must not end the process.
        sigset_t brokenPipe;
        sigemptyset(&brokenPipe);
        sigaddset(&brokenPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        while (!stop_ && !pipes_.empty()) {
            for (const std::filesystem::path& pipe : pipes_) {
                // Succeeds only while a reader has the pipe open (or waits in open() for a writer).
                const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                struct stat info { };
                if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
                    const std::string payload = pipePayload(pipe);
                    [[maybe_unused]] const auto written = ::write(fd, payload.data(), payload.size());
                }
                ::close(fd); // the reader sees the end of the file after the payload
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200)); // a poll, not a deadline
        }
    }

    const std::vector<std::filesystem::path> pipes_;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

} // namespace orvanta::testing
