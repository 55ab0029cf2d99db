/*
 * Spawns a program with its output on a pipe, hands that output out line by line and collects the
 * exit. The pid and the descriptor are stored only after a successful spawn, so a failed one
 * leaves started() false and readLine() returning empty. Once wait() has reaped the child, the
 * destructor sends no signal, since the pid may by then belong to another process.
 */
#include "tests/app/support/child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvanta::test {

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> texts {program.toStdString()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    // Pointers are taken only once all the texts are in place, as a growing vector would move the
    // strings.
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy the child keeps as its standard output.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // Not the test's own: a child left behind by a crashed test would hold ctest's pipe open.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent kept a write end open, read() would never report the end of the output.
    close(pipeEnds[1]);
    if (failed != 0) {
        close(pipeEnds[0]);
        return;
    }
    pid_ = pid;
    output_ = pipeEnds[0];
}

ChildProcess::~ChildProcess()
{
    if (started() && !reaped_) {
        kill(pid_, SIGTERM);
        wait();
    }
    if (output_ >= 0)
        close(output_);
}

QString ChildProcess::readLine()
{
    for (;;) {
        const std::string::size_type end = pending_.find('\n');
        if (end != std::string::npos) {
            // If one read brings "a\nb\n", this call returns "a" and the next takes "b" from
            // pending_ without reading.
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return QString::fromStdString(line);
        }
        if (output_ < 0)
            return {};
        char buffer[256];
        const ssize_t count = read(output_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // At the end or on an error, an unfinished last line is still returned once; later calls
        // return empty.
        if (count <= 0) {
            close(output_);
            output_ = -1;
            return QString::fromStdString(std::exchange(pending_, {}));
        }
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
}

bool ChildProcess::wait()
{
    if (!started() || reaped_)
        return reaped_;
    int status = 0;
    pid_t done = -1;
    do
        done = waitpid(pid_, &status, 0);
    while (done < 0 && errno == EINTR);
    reaped_ = done == pid_;
    return reaped_;
}

} // namespace orvanta::test
