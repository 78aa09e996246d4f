#include "platform/process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "platform/child_arguments.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/command_line.h"
#include "platform/win32/handle.h"
#include "platform/win32/security.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using Clock = std::chrono::steady_clock;
using win32::Handle;
using win32::Wide;

// WaitForMultipleObjects takes 64 handles; each child needs up to two.
constexpr std::size_t kChildrenPerBatch = MAXIMUM_WAIT_OBJECTS / 2;
// How long a killed tree may take to go before its handles are given up on.
constexpr DWORD kKillGraceMs = 5000;
constexpr DWORD kKilledExitCode = 0;

struct Child {
    Handle process;
    Handle job;
    // Our end of the child's standard input: an overlapped pipe, so that feeding it never
    // blocks the wait, however much the child leaves unread.
    Handle input;
    Handle inputEvent;
    OVERLAPPED inputWrite{};
    bool writePending = false;
    Clock::time_point deadline;
    std::optional<ChildOutcome> outcome;
};

// The arguments must reach the child exactly: through the ANSI code page of its run-time, which
// turns what the code page lacks into look-alikes (a fullwidth quote becomes a real one), or as
// UTF-8 from the wide command line.
bool ArgumentsReachChild(const ChildRequest& request) {
    const auto reaches =
        request.arguments == ChildArguments::OpenSslUtf8 ? ReachesUtf8Child : ReachesNarrowChild;
    return std::all_of(request.argv.begin(), request.argv.end(),
                       [&](const WString& argument) { return reaches(argument); });
}

Handle OpenNullDevice() {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    return Handle(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                                nullptr));
}

// A one-instance pipe under a random name, open to the user alone: our end writes overlapped;
// the child's end is an ordinary inheritable read handle. FILE_FLAG_FIRST_PIPE_INSTANCE refuses a
// name someone else holds already, and nothing is written until our own end for the child has
// taken the one instance.
bool CreateInputPipe(Handle& ours, Handle& theirs) {
    win32::OwnerOnlyAttributes ownerOnly;
    if (ownerOnly.get() == nullptr) return false;
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::wstring name = L"\\\\.\\pipe\\zyldsign-" +
                                  std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(random()) + L"-" + std::to_wstring(random());
        ours.reset(::CreateNamedPipeW(
            name.c_str(),
            PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 1 << 16, 0, 0,
            ownerOnly.get()));
        if (!ours.valid()) continue;
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        theirs.reset(::CreateFileW(name.c_str(), GENERIC_READ, 0, &inheritable, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (theirs.valid()) return true;
        ours.reset();
    }
    return false;
}

// Every process the tool starts stays in its job, and goes when the job is closed.
Handle CreateKillOnCloseJob() {
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job.valid()) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                   sizeof limits)) {
        job.reset();
    }
    return job;
}

// Only the handles listed are inherited, whatever else the host left inheritable.
class InheritedHandles {
public:
    explicit InheritedHandles(std::vector<HANDLE> handles) : m_handles(std::move(handles)) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        m_storage.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
        if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        m_list = list;
        if (!::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                         m_handles.data(), m_handles.size() * sizeof(HANDLE),
                                         nullptr, nullptr)) {
            ::DeleteProcThreadAttributeList(list);
            m_list = nullptr;
        }
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (m_list != nullptr) ::DeleteProcThreadAttributeList(m_list);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return m_list; }

private:
    std::vector<HANDLE> m_handles;
    std::vector<unsigned char> m_storage;
    LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

// The request's environment as CreateProcessW takes it: "NAME=value" entries, each ending in a
// zero, sorted by name without regard to case, and one more zero at the end. A tool that reads
// its arguments as UTF-8 is told so by OPENSSL_WIN32_UTF8.
std::wstring EnvironmentBlock(const ChildRequest& request) {
    ChildEnvironment environment = request.environment;
    if (request.arguments == ChildArguments::OpenSslUtf8) {
        environment.push_back({"OPENSSL_WIN32_UTF8", u"1"});
    }
    const auto byName = [](const EnvironmentEntry& a, const EnvironmentEntry& b) {
        return ::CompareStringOrdinal(Wide(FromUtf8(a.name)), -1, Wide(FromUtf8(b.name)), -1,
                                      TRUE) == CSTR_LESS_THAN;
    };
    std::sort(environment.begin(), environment.end(), byName);
    std::wstring block;
    for (const EnvironmentEntry& entry : environment) {
        block += Wide(FromUtf8(entry.name + '='));
        block += Wide(entry.value);
        block += L'\0';
    }
    block += L'\0';
    return block;
}

// Starts the child suspended, puts it into its job and only then lets it run, so that nothing it
// starts can escape the job. Its standard output is the handle given (inheritable), else NUL.
bool Spawn(const ChildRequest& request, Child& child, HANDLE standardOutput = nullptr) {
    if (request.argv.empty()) return false;
    if (!ArgumentsReachChild(request)) return false;
    const WString& program = request.argv.front();
    if (!IsAbsolutePath(program) || program.find(u'"') != WString::npos) return false;
    WString commandLine = win32::JoinCommandLine(request.argv);

    const Handle nullDevice = OpenNullDevice();
    Handle childInput;
    if (!nullDevice.valid() || (request.input && !CreateInputPipe(child.input, childInput))) {
        return false;
    }
    const HANDLE standardInput = request.input ? childInput.get() : nullDevice.get();
    if (standardOutput == nullptr) standardOutput = nullDevice.get();
    std::vector<HANDLE> inherited{nullDevice.get()};
    for (const HANDLE handle : {standardInput, standardOutput}) {
        if (handle != nullDevice.get()) inherited.push_back(handle);
    }
    const InheritedHandles handleList(inherited);
    child.job = CreateKillOnCloseJob();
    if (handleList.get() == nullptr || !child.job.valid()) return false;

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = standardInput;
    startup.StartupInfo.hStdOutput = standardOutput;
    startup.StartupInfo.hStdError = nullDevice.get();
    startup.lpAttributeList = handleList.get();
    PROCESS_INFORMATION info{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                        EXTENDED_STARTUPINFO_PRESENT;
    std::wstring environment = EnvironmentBlock(request);
    if (!::CreateProcessW(Wide(program), reinterpret_cast<wchar_t*>(commandLine.data()), nullptr,
                          nullptr, TRUE, flags, environment.data(),
                          request.workFolder.empty() ? nullptr : Wide(request.workFolder),
                          &startup.StartupInfo, &info)) {
        return false;
    }
    child.process.reset(info.hProcess);
    const Handle thread(info.hThread);
    if (!::AssignProcessToJobObject(child.job.get(), info.hProcess)) {
        ::TerminateProcess(info.hProcess, kKilledExitCode);
        ::WaitForSingleObject(info.hProcess, kKillGraceMs);
        return false;
    }
    child.deadline = Clock::now() + std::chrono::milliseconds(std::max(0, request.timeLimitMs));
    ::ResumeThread(thread.get());
    return true;
}

void StopFeeding(Child& child) {
    if (child.writePending) {
        ::CancelIoEx(child.input.get(), &child.inputWrite);
        DWORD written = 0;
        ::GetOverlappedResult(child.input.get(), &child.inputWrite, &written, TRUE);
        child.writePending = false;
    }
    child.input.reset();
    child.inputEvent.reset();
}

// Starts writing the whole input; our end closes as soon as it is all taken, so that the child
// sees the end of its input.
void StartFeeding(Child& child, std::string_view input) {
    child.inputEvent.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!child.inputEvent.valid() || input.size() > MAXDWORD) {
        StopFeeding(child);
        return;
    }
    child.inputWrite.hEvent = child.inputEvent.get();
    if (::WriteFile(child.input.get(), input.data(), static_cast<DWORD>(input.size()), nullptr,
                    &child.inputWrite) ||
        ::GetLastError() != ERROR_IO_PENDING) {
        StopFeeding(child);
        return;
    }
    child.writePending = true;
}

// Ends the tool and everything it started, and waits until they are gone, so that no file of
// ours stays open in one of them.
void Kill(Child& child) {
    ::TerminateProcess(child.process.get(), kKilledExitCode);
    ::TerminateJobObject(child.job.get(), kKilledExitCode);
    ::WaitForSingleObject(child.process.get(), kKillGraceMs);
}

// Waits until the job holds no process: the tool ended, and what it started is ended with it.
void EndJob(Child& child) {
    ::TerminateJobObject(child.job.get(), kKilledExitCode);
    const auto giveUp = Clock::now() + std::chrono::milliseconds(kKillGraceMs);
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    while (::QueryInformationJobObject(child.job.get(), JobObjectBasicAccountingInformation,
                                       &accounting, sizeof accounting, nullptr) &&
           accounting.ActiveProcesses > 0 && Clock::now() < giveUp) {
        ::Sleep(1);
    }
}

void Finish(Child& child, ChildOutcome outcome) {
    StopFeeding(child);
    EndJob(child);
    child.job.reset();
    child.process.reset();
    child.outcome = outcome;
}

// A process that an unhandled exception ended has the exception's code as its exit code: a
// status of the system's own (facility 0), of warning or error severity, such as 0xC0000005.
bool IsExceptionCode(DWORD code) { return (code & 0xBFFF0000) == 0x80000000; }

ChildOutcome ExitOutcome(HANDLE process) {
    DWORD code = 1;
    ::GetExitCodeProcess(process, &code);
    return ChildOutcome{IsExceptionCode(code) ? ChildEnd::Killed : ChildEnd::Exited, code};
}

DWORD MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 1 << 30));
}

void WaitForAll(std::span<Child> children) {
    for (;;) {
        std::vector<HANDLE> watched;
        std::vector<Child*> owners;
        DWORD timeout = INFINITE;
        for (Child& child : children) {
            if (child.outcome) continue;
            watched.push_back(child.process.get());
            owners.push_back(&child);
            if (child.writePending) {
                watched.push_back(child.inputEvent.get());
                owners.push_back(&child);
            }
            timeout = std::min(timeout, MillisecondsUntil(child.deadline));
        }
        if (watched.empty()) return;
        const DWORD woke = ::WaitForMultipleObjects(static_cast<DWORD>(watched.size()),
                                                    watched.data(), FALSE, timeout);
        if (woke >= WAIT_OBJECT_0 && woke < WAIT_OBJECT_0 + watched.size()) {
            Child& child = *owners[woke - WAIT_OBJECT_0];
            if (watched[woke - WAIT_OBJECT_0] == child.process.get()) {
                Finish(child, ExitOutcome(child.process.get()));
            } else {
                child.writePending = false;
                StopFeeding(child);
            }
        } else if (woke != WAIT_TIMEOUT) {
            for (Child* child : owners) {
                if (!child->outcome) {
                    Kill(*child);
                    Finish(*child, ChildOutcome{ChildEnd::TimedOut});
                }
            }
            return;
        }
        for (Child& child : children) {
            if (!child.outcome && Clock::now() >= child.deadline) {
                Kill(child);
                Finish(child, ChildOutcome{ChildEnd::TimedOut});
            }
        }
    }
}

void RunBatch(std::span<const ChildRequest> requests, std::span<Child> children) {
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!Spawn(requests[i], children[i])) {
            StopFeeding(children[i]);
            children[i].outcome = ChildOutcome{ChildEnd::NotStarted};
        } else if (requests[i].input) {
            StartFeeding(children[i], requests[i].input->view());
        }
    }
    WaitForAll(children);
}

// Takes what the pipe holds now, up to the room left; false once every writer has gone.
bool TakeAvailable(HANDLE pipe, std::string& output, std::size_t room) {
    DWORD available = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    const auto wanted = static_cast<DWORD>(
        std::min<std::size_t>({available, room - output.size(), std::size_t{1} << 16}));
    if (wanted == 0) return true;
    std::string chunk(wanted, '\0');
    DWORD got = 0;
    if (!::ReadFile(pipe, chunk.data(), wanted, &got, nullptr)) return false;
    output.append(chunk.data(), got);
    return true;
}

// Polls the pipe rather than blocking on it, so that the child's time limit holds even while
// it writes nothing.
constexpr DWORD kOutputPollMs = 5;

}  // namespace

std::string DescribeKill(std::uint32_t code) {
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08X", static_cast<unsigned>(code));
    return text;
}

ChildOutput ReadChildOutput(const ChildRequest& request, std::size_t maxBytes) {
    ChildOutput result;
    if (request.input) return result;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 1 << 16)) return result;
    Handle output(readEnd);
    Handle childOutput(writeEnd);
    ::SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, 0);
    Child child;
    const bool started = Spawn(request, child, childOutput.get());
    childOutput.reset();
    if (!started) {
        StopFeeding(child);
        return result;
    }
    // One byte more than wanted tells that the child has more to say.
    const std::size_t room = maxBytes + 1;
    std::string& text = result.text;
    while (text.size() < room && TakeAvailable(output.get(), text, room) &&
           Clock::now() < child.deadline) {
        if (::WaitForSingleObject(child.process.get(), kOutputPollMs) == WAIT_OBJECT_0) break;
    }
    if (text.size() > maxBytes) {
        Kill(child);
        Finish(child, ChildOutcome{ChildEnd::OutputTooLarge});
    }
    WaitForAll(std::span<Child>(&child, 1));
    // Every writer has gone with the child's job: what is left can be taken without waiting.
    for (std::size_t before = text.size(); text.size() < room; before = text.size()) {
        if (!TakeAvailable(output.get(), text, room) || text.size() == before) break;
    }
    result.outcome =
        text.size() > maxBytes ? ChildOutcome{ChildEnd::OutputTooLarge} : *child.outcome;
    text.resize(std::min(text.size(), maxBytes));
    return result;
}

std::vector<ChildOutcome> RunChildren(std::span<const ChildRequest> requests) {
    std::vector<Child> children(requests.size());
    for (std::size_t first = 0; first < requests.size(); first += kChildrenPerBatch) {
        const std::size_t count = std::min(kChildrenPerBatch, requests.size() - first);
        RunBatch(requests.subspan(first, count), std::span<Child>(children).subspan(first, count));
    }
    std::vector<ChildOutcome> outcomes;
    for (const Child& child : children) outcomes.push_back(*child.outcome);
    return outcomes;
}

ChildOutcome RunChild(const ChildRequest& request) {
    return RunChildren(std::span<const ChildRequest>(&request, 1)).front();
}

}  // namespace zyld::platform
