/*
 * Splits a run into child processes, watches them through pipes and merges what they report. Each
 * job gets two pipes, one for its count of races and one for its standard error, and a poll loop
 * reads both until they end, then reaps the process. That loop also passes a stop signal on to the
 * jobs and redraws the summed progress. Only when every job has ended with 0 are the report files
 * merged and published, so the scratch folder that holds them has to last until the function
 * returns.
 */
#include "app/JobRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "app/ProgressLine.h"
#include "app/StopSignal.h"
#include "platform/storage/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The descriptor on which a job tells its races: the first past the standard three.
constexpr int kProgressFdInJob = 3;
// What a job writes on standard error is one line or a few; more is not kept.
constexpr size_t kMostErrorBytes = 16384;
// The longest the loop sleeps when no job says anything, so a stop signal is passed on and the
// races per second stay current even then.
constexpr int kPollMilliseconds = 200;

// A job while it runs: its process, the two pipes it talks on, and what it said.
struct RunningJob {
    Job job;
    fs::path report;
    // Above 0 only while there is a process to wait for; -1 before the start, after a failed start
    // and once reaped.
    pid_t pid = -1;
    int progressFd = -1;
    int errorFd = -1;
    // Holds the tail of a line whose end has not been read yet, carried over to the next read.
    std::string progressLine;
    int races = 0;
    std::string errors;
    int exitCode = 0;

    // A descriptor is set to -1 when its pipe ends, so this turns false once both have ended.
    [[nodiscard]] bool Talking() const { return progressFd >= 0 || errorFd >= 0; }
};

// to_chars gives the shortest text that reads back as the same double, whatever the locale, so a
// job runs at exactly the speed of this run: 0.1 is passed as 0.1, not as 0.100000.
std::string Text(double value) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

std::vector<std::string> JobArguments(const LaunchOptions& options,
                                      const std::filesystem::path& contentFolder, const Job& job,
                                      const fs::path& folder, const fs::path& report) {
    // The first entry is only the name the job sees as its own; the file that is run is given to
    // execv separately. The descriptor number at the end must be the one Start puts the progress
    // pipe on.
    return {"ballrace",
            "--headless",
            "--autoplay=" + std::string(BotPolicyName(options.autoplay.value_or(BotPolicy::Full))),
            "--races",
            std::to_string(job.races),
            "--seed",
            std::to_string(job.seed),
            "--content",
            contentFolder.string(),
            "--speed",
            Text(options.speed),
            "--data-dir",
            folder.string(),
            "--quiet",
            "--report-json",
            report.string(),
            "--job-progress-fd",
            std::to_string(kProgressFdInJob)};
}

// Starts the job's process; false, with the reason, when it cannot be started.
bool Start(RunningJob& running, const std::string& executable,
           const std::vector<std::string>& arguments, std::string& problem) {
    // Close-on-exec keeps the pipe ends this process holds out of the jobs it starts later. An end
    // inherited by another job would keep a pipe open after its own job had gone, and the loop
    // would wait for an end that does not come.
    int progress[2];
    int errors[2];
    if (::pipe2(progress, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        ::close(progress[0]);
        ::close(progress[1]);
        return false;
    }
    // Made before the fork: the child may only make async-signal-safe calls.
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must stay unchanged until execv has
    // run; execv does not write through them, so the cast is only for its signature.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.data()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Moved out of the way first, so that neither lands on the other's place.
        const int progressOut = ::fcntl(progress[1], F_DUPFD, 10);
        const int errorOut = ::fcntl(errors[1], F_DUPFD, 10);
        // The job reads and prints nothing: its input and output go to /dev/null, which leaves the
        // terminal to this process. Copies made by dup2 do not carry close-on-exec, so descriptors
        // 0 to 3 stay open across execv.
        const int nothing = ::open("/dev/null", O_RDWR);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(nothing, STDOUT_FILENO);
        ::dup2(errorOut, STDERR_FILENO);
        ::dup2(progressOut, kProgressFdInJob);
        ::execv(executable.c_str(), argv.data());
        // Reached only when execv fails. The line goes down the error pipe and is shown as the
        // job's reason, and 127 is the code a shell gives for a command it cannot run. _exit skips
        // the exit handlers and stream buffers copied from the parent.
        constexpr char kCannotRun[] = "error: the job cannot run the game's executable\n";
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, kCannotRun, sizeof kCannotRun - 1);
        ::_exit(127);
    }
    // Kept before the closes below, which may overwrite errno.
    const int error = errno;
    ::close(progress[1]);
    ::close(errors[1]);
    if (pid < 0) {
        problem = std::strerror(error);
        ::close(progress[0]);
        ::close(errors[0]);
        return false;
    }
    running.pid = pid;
    running.progressFd = progress[0];
    running.errorFd = errors[0];
    return true;
}

// Reads what the pipe holds; closes it at its end.
void Drain(int& fd, std::string& into, size_t mostBytes) {
    // One read of at most 4096 bytes for each call; what is left makes the next poll return at
    // once. An interrupted read is tried again on a later round, while any other error counts as
    // the end of the pipe.
    char buffer[4096];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) return;
    if (count <= 0) {
        ::close(fd);
        fd = -1;
        return;
    }
    // Bytes past the limit are read and dropped rather than left in the pipe, where they would
    // fill it and block the job. With 16000 bytes held and 4096 read, min(4096, 16384 - 16000)
    // keeps 384.
    const size_t kept =
        std::min(static_cast<size_t>(count), mostBytes - std::min(mostBytes, into.size()));
    into.append(buffer, kept);
}

// The last whole line of digits is the job's count of races.
void ReadProgress(RunningJob& running) {
    Drain(running.progressFd, running.progressLine, kMostErrorBytes);
    // With "3\n4\n5" held, the last newline is at 3 and the one before it at 1, so "4" is parsed
    // and "5" stays, since it may be the start of "52".
    const size_t end = running.progressLine.rfind('\n');
    if (end == std::string::npos) return;
    const size_t start = running.progressLine.rfind('\n', end - 1);
    // A newline at position 0 has nothing before it: the parse fails on the empty range and the
    // old count stands.
    const size_t from = start == std::string::npos || end == 0 ? 0 : start + 1;
    int races = 0;
    const auto parsed = std::from_chars(running.progressLine.data() + from,
                                        running.progressLine.data() + end, races);
    if (parsed.ec == std::errc()) running.races = races;
    running.progressLine.erase(0, end + 1);
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A job killed by signal 9 gives 137, the same form this run uses for its own stop.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    // The line is printed after this run's own "error: ", so the job's prefix of 7 characters
    // would show twice.
    if (line.starts_with("error: ")) line.erase(0, 7);
    return line;
}

std::string Executable() {
    std::error_code ec;
    // The link names the running executable however it was started. When it cannot be read the
    // path is empty, execv fails in each job, and they end with 127.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace

std::vector<Job> PlanJobs(uint64_t seed, int races, int jobs) {
    std::vector<Job> plan;
    // At least one job, even for 0 races, so the division below has no zero divisor. With 10 races
    // and 4 jobs the shares are 3, 3, 2 and 2; with 3 races and 8 jobs there are three jobs of 1.
    const int count = std::max(1, std::min(jobs, races));
    for (int j = 0; j < count; ++j) {
        // Unsigned, so past the largest seed it wraps to 0.
        plan.push_back({seed + static_cast<uint64_t>(j), races / count + (j < races % count)});
    }
    return plan;
}

int RunJobs(const LaunchOptions& options, const std::filesystem::path& contentFolder, uint64_t seed,
            const ReportOutputs& outputs) {
    const storage::ScratchFolder scratch("ballrace-jobs");
    if (scratch.Path().empty()) {
        std::cerr << "error: cannot make a folder for the jobs' saves in " << scratch.Where()
                  << "\n";
        return 1;
    }
    const std::string executable = Executable();
    const StopSignal stop;
    const std::unique_ptr<ProgressLine> progress = ProgressLine::OnTerminal();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();

    std::vector<RunningJob> jobs;
    for (const Job& job : PlanJobs(seed, options.races.value_or(1), options.jobs.value_or(1))) {
        // This reference holds only within its turn, as the next emplace_back may move the vector.
        // The pointers taken in the loop below are sound because no job is added after this one.
        RunningJob& running = jobs.emplace_back();
        running.job = job;
        const size_t number = jobs.size() - 1;
        const fs::path folder = scratch.Path() / ("job-" + std::to_string(number));
        running.report = scratch.Path() / ("job-" + std::to_string(number) + ".json");
        std::string problem;
        if (!Start(running, executable,
                   JobArguments(options, contentFolder, job, folder, running.report), problem)) {
            // With no process and no open pipe this job is passed over by the loop, and the others
            // still play to their end before the failure is reported.
            running.exitCode = 1;
            running.errors = "cannot start the job: " + problem;
        }
    }

    int forwarded = 0;
    for (;;) {
        // Built again on each round, because descriptors drop out as their pipes end; when none is
        // left, every job that started has been reaped.
        std::vector<pollfd> watched;
        std::vector<RunningJob*> owners;
        for (RunningJob& running : jobs) {
            for (int* fd : {&running.progressFd, &running.errorFd}) {
                if (*fd < 0) continue;
                watched.push_back({*fd, POLLIN, 0});
                owners.push_back(&running);
            }
        }
        if (watched.empty()) break;
        ::poll(watched.data(), watched.size(), kPollMilliseconds);
        for (size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            RunningJob& running = *owners[i];
            if (watched[i].fd == running.progressFd) {
                ReadProgress(running);
            } else {
                Drain(running.errorFd, running.errors, kMostErrorBytes);
            }
            // Waiting only after both pipes have ended means the job's last words have been read
            // and it is normally already exiting, so waitpid hardly holds up the others.
            if (!running.Talking() && running.pid > 0) {
                int status = 0;
                while (::waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
                }
                running.exitCode = ExitCodeOf(status);
                // Keeps the signal loop below from reaching a number the system may since have
                // given to another process.
                running.pid = -1;
            }
        }
        // Each job stops at the end of its frame, with its saves on disk, as a run does.
        if (const int signal = stop.Received(); signal && !forwarded) {
            // Only the first signal is passed on, and the loop then keeps reading until the jobs
            // have ended by themselves.
            forwarded = signal;
            for (const RunningJob& running : jobs)
                if (running.pid > 0) ::kill(running.pid, signal);
        }
        if (progress) {
            int races = 0;
            for (const RunningJob& running : jobs) races += running.races;
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            progress->Show(races, options.races, seconds > 0.0 ? races / seconds : 0.0,
                           std::nullopt);
        }
    }
    if (progress) progress->Clear();
    if (forwarded) return 128 + forwarded;

    int exitCode = 0;
    std::vector<std::string> reports;
    for (size_t number = 0; number < jobs.size(); ++number) {
        const RunningJob& running = jobs[number];
        if (running.exitCode != 0) {
            std::cerr << "error: job " << number << " (seed " << running.job.seed << ", "
                      << running.job.races << " races) ended with exit code " << running.exitCode;
            if (!running.errors.empty()) std::cerr << ": " << FirstLine(running.errors);
            std::cerr << "\n";
            // Each failed job gets its line, but the first one in job order decides the exit code.
            if (exitCode == 0) exitCode = running.exitCode;
        }
        reports.push_back(running.report.string());
    }
    if (exitCode != 0) return exitCode;

    const storage::Result<RaceTally> merged = MergeReportFiles(reports);
    if (!merged) {
        std::cerr << "error: the jobs' reports do not merge: " << merged.ErrorMessage() << "\n";
        return 1;
    }
    if (auto problem = PublishReport(*merged, outputs, std::cout)) {
        std::cerr << "error: " << *problem << "\n";
        return 1;
    }
    return 0;
}
