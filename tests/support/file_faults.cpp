#include "tests/support/file_faults.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include "tests/support/file_faults_system.h"

namespace zyld::test {
namespace {

FileCallPlan* current = nullptr;

// At once, leaving everything as it stands.
[[noreturn]] void Die() {
#ifdef SIGKILL
    std::raise(SIGKILL);
#endif
    // Reached where SIGKILL does not exist; 137 is 128 + 9, the status a shell reports for that
    // signal.
    std::_Exit(137);
}

}  // namespace

const char* NameOf(FileCall call) {
    switch (call) {
        case FileCall::Open:
            return "Open";
        case FileCall::Link:
            return "Link";
        case FileCall::Rename:
            return "Rename";
        case FileCall::Remove:
            return "Remove";
        case FileCall::Sync:
            return "Sync";
        case FileCall::FolderSync:
            return "FolderSync";
        case FileCall::Lock:
            return "Lock";
        case FileCall::Write:
            return "Write";
        case FileCall::Resize:
            return "Resize";
        case FileCall::Reserve:
            return "Reserve";
    }
    return "?";
}

const char* NameOf(FileError error) {
    switch (error) {
        case FileError::Io:
            return "Io";
        case FileError::NoSpace:
            return "NoSpace";
        case FileError::Quota:
            return "Quota";
        case FileError::CrossDevice:
            return "CrossDevice";
        case FileError::Permission:
            return "Permission";
    }
    return "?";
}

FileCallPlan::FileCallPlan() {
    current = this;
    system::InstallFileCallStandIns();
}

FileCallPlan::~FileCallPlan() {
    system::RestoreFileCalls();
    current = nullptr;
}

FileCallPlan* FileCallPlan::Current() { return current; }

bool FileCallPlan::MakesCall(FileCall call) { return system::MakesFileCall(call); }

int FileCallPlan::Count(FileCall call) const {
    return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), call));
}

std::optional<FileError> FileCallPlan::Enter(FileCall call) {
    m_calls.push_back(call);
    if (static_cast<int>(m_calls.size()) == m_killAt) Die();
    // Tested before the actions below, so a call failed here does not run its Before action.
    if (m_failFrom && static_cast<int>(m_calls.size()) >= m_failFrom->first) {
        return m_failFrom->second;
    }
    // With skip 1, the first call lowers it to 0 and the second runs the action.
    if (const auto before = m_before.find(call);
        before != m_before.end() && before->second.skip-- == 0) {
        // Taken out of the map before it runs, so the action may make file calls or set a new
        // Before without starting itself again.
        const auto action = std::move(before->second.run);
        m_before.erase(before);
        action();
    }
    const auto failing = m_failing.find(call);
    // With letThrough 2, two calls pass and the third finds 0 and fails, as do those after it.
    if (failing == m_failing.end() || failing->second.letThrough-- > 0) return std::nullopt;
    return failing->second.error;
}

}  // namespace zyld::test
