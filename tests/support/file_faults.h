#pragma once

// Faults made inside the durable-file layer: its table of system calls is replaced, for as long
// as a FileCallPlan lives, by one that counts every call and fails those it is told to, as a
// failing or full disk, a file system without some feature, or another process would.
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zyld::test {

// The kinds of call the layer makes. A platform makes only some of them (MakesCall).
enum class FileCall { Open, Link, Rename, Remove, Sync, FolderSync, Lock, Write, Resize, Reserve };

// The errors a call is made to fail with, as each platform names them.
enum class FileError { Io, NoSpace, Quota, CrossDevice, Permission };

inline constexpr FileError kEveryFileError[] = {FileError::Io, FileError::NoSpace, FileError::Quota,
                                                FileError::CrossDevice, FileError::Permission};

const char* NameOf(FileCall call);
const char* NameOf(FileError error);

class FileCallPlan {
public:
    FileCallPlan();
    FileCallPlan(const FileCallPlan&) = delete;
    FileCallPlan& operator=(const FileCallPlan&) = delete;
    // The system's calls again.
    ~FileCallPlan();

    // Whether this platform's layer makes such calls at all.
    static bool MakesCall(FileCall call);

    // Every call of that kind fails with the error, once the first calls of that kind that are
    // let through have been made.
    void Fail(FileCall call, FileError error, int letThrough = 0) {
        m_failing[call] = {error, letThrough};
    }
    // A file system without unnamed files (POSIX: O_TMPFILE refused).
    void RefuseUnnamedFiles() { m_noUnnamedFiles = true; }
    // A system without /proc, where no file can be linked by its descriptor either.
    void HideProc() { m_noProc = true; }
    // Each write takes half of what it is given, or a byte.
    void ShortenWrites() { m_shortWrites = true; }
    // Every call from the number-th on (from 1) fails with the error: a disk that stops working.
    void FailFromCall(int number, FileError error) { m_failFrom = {number, error}; }
    // The process dies, as by SIGKILL, as it makes its number-th call (from 1).
    void KillAtCall(int number) { m_killAt = number; }
    // Runs once, just before a call of that kind reaches the system: the next, or the one after
    // the next skip ones.
    void Before(FileCall call, std::function<void()> action, int skip = 0) {
        m_before[call] = {std::move(action), skip};
    }

    // Every call made since the plan began, in order.
    const std::vector<FileCall>& CallsMade() const { return m_calls; }
    int Count(FileCall call) const;

    // For the platform's stand-ins: the call is made; true when it is to fail, with the error.
    std::optional<FileError> Enter(FileCall call);
    bool noUnnamedFiles() const { return m_noUnnamedFiles; }
    bool noProc() const { return m_noProc; }
    bool shortWrites() const { return m_shortWrites; }

    // The plan in force; nullptr when there is none.
    static FileCallPlan* Current();

private:
    struct Failing {
        FileError error;
        int letThrough;
    };
    std::map<FileCall, Failing> m_failing;
    struct Action {
        std::function<void()> run;
        int skip;
    };
    std::map<FileCall, Action> m_before;
    std::vector<FileCall> m_calls;
    bool m_noUnnamedFiles = false;
    bool m_noProc = false;
    bool m_shortWrites = false;
    int m_killAt = 0;
    std::optional<std::pair<int, FileError>> m_failFrom;
};

}  // namespace zyld::test
