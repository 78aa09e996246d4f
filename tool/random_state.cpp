#include "tool/random_state.h"

#include <mutex>
#include <optional>

#include "platform/durable/owned_file.h"
#include "platform/paths.h"
#include "tool/open_ssl.h"

namespace zyld {
namespace {

struct SharedState {
    std::mutex lock;
    int users = 0;
    std::optional<platform::OwnedFile> file;
    WString name;  // kept after the file goes, so that the next file gets the same name
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

// The name used before when it is in the same folder and still free, else a new one.
std::optional<platform::OwnedFile> MakeFile(const SharedState& state, const WString& tempFolder) {
    if (!state.name.empty() && platform::FolderOf(state.name) == tempFolder) {
        if (auto file =
                platform::OwnedFile::CreateAt(state.name, platform::FileAccess::OwnerOnly)) {
            return file;
        }
    }
    return platform::OwnedFile::Create(tempFolder, platform::FileAccess::OwnerOnly);
}

}  // namespace

RandomStateUse::RandomStateUse(const WString& tempFolder) {
    SharedState& state = Shared();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (!state.file) {
        state.file = MakeFile(state, tempFolder);
        if (!state.file) throw ToolError("no random-state file can be made");
        state.name = state.file->path();
    }
    ++state.users;
    m_path = state.file->path();
}

RandomStateUse::~RandomStateUse() {
    SharedState& state = Shared();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (--state.users == 0 && state.file) {
        state.file->Remove();
        state.file.reset();
    }
}

}  // namespace zyld
