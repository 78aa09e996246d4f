#include "platform/durable/placed_file.h"

#include <vector>

#include "platform/durable/owned_names.h"
#include "platform/durable/win32/file_calls.h"
#include "platform/durable/win32/file_writes.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

using durable::Calls;
using win32::Handle;
using win32::SetDeleteOnClose;
using win32::Wide;

constexpr int kUniqueNameAttempts = 64;

HANDLE AsHandle(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// Renames the open file; with replace false, a file that stands at the target stays.
bool RenameOpenFile(HANDLE file, const WString& target, bool replace) {
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(target.begin(), target.end(), reinterpret_cast<WChar*>(info->FileName));
    return Calls().setInformation(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) !=
           0;
}

// The path a link at the destination leads to; the destination itself when it is no link.
std::optional<WString> FollowLinks(const WString& destination) {
    const DWORD attributes = ::GetFileAttributesW(Wide(destination));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return destination;
    }
    return win32::FinalPathOf(destination);
}

enum class Standing { Nothing, RegularFile, Other };

Standing WhatStandsAt(const WString& path) {
    const Handle file(::CreateFileW(Wide(path), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Standing::Nothing
                                                                              : Standing::Other;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Standing::Other;
    }
    return Standing::RegularFile;
}

// The stage: a new file of the module's own beside the target, deleted by the system when its
// handle closes, so that a killed process leaves nothing behind. Nothing else may open it.
Handle CreateStage(const WString& folder, FileAccess access) {
    WString base = folder;
    AppendSeparator(base);
    for (int attempt = 0; attempt < kUniqueNameAttempts; ++attempt) {
        const WString candidate = base + FromUtf8(RandomOwnedName());
        Handle stage =
            win32::CreateNewFile(candidate, GENERIC_READ | GENERIC_WRITE | DELETE, 0, access);
        if (stage.valid()) {
            // Where the system cannot delete on close, the stage keeps a name of the module's
            // own, which the next use of the folder removes.
            SetDeleteOnClose(stage.get(), true);
            return stage;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return Handle();
    }
    return Handle();
}

Handle OpenInPlace(const WString& target) {
    return Handle(Calls().open(Wide(target), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

PlaceResult RenameResult() {
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? PlaceResult::Exists
                                                                       : PlaceResult::Failed;
}

}  // namespace

PreparedFile::~PreparedFile() {
    if (m_handle != -1) ::CloseHandle(AsHandle(m_handle));
}

std::optional<PreparedFile> PreparedFile::Prepare(const WString& destination,
                                                  std::string_view bytes, FileAccess access,
                                                  PlaceResult& failure) {
    failure = PlaceResult::Failed;
    const auto target = FollowLinks(AbsolutePath(destination));
    if (!target) return std::nullopt;
    const Standing standing = WhatStandsAt(*target);
    if (standing == Standing::Other) {
        failure = PlaceResult::NotRegular;
        return std::nullopt;
    }
    const auto inPlace = [&]() -> std::optional<PreparedFile> {
        Handle file = OpenInPlace(*target);
        if (!file.valid()) return std::nullopt;
        return PreparedFile(Stage::InPlace, *target, access,
                            reinterpret_cast<std::intptr_t>(file.release()), std::nullopt, bytes);
    };
    // A temporary file of the module's own keeps its lock, and can be renamed over by no one.
    if (standing == Standing::RegularFile && IsOwnedName(WStringView(FileNameOf(*target)))) {
        return inPlace();
    }
    Handle stage = CreateStage(FolderOf(*target), access);
    if (stage.valid()) {
        if (!win32::RewriteAndFlush(stage.get(), bytes)) return std::nullopt;
        return PreparedFile(Stage::Unnamed, *target, access,
                            reinterpret_cast<std::intptr_t>(stage.release()), std::nullopt, bytes);
    }
    // A folder that takes no new file: a file that stands there and may be written is written in
    // place.
    if (standing == Standing::RegularFile && ::GetLastError() == ERROR_ACCESS_DENIED) {
        return inPlace();
    }
    return std::nullopt;
}

PlaceResult PreparedFile::Commit(Placement placement) {
    if (m_handle == -1) return PlaceResult::Failed;
    const HANDLE file = AsHandle(m_handle);
    switch (m_stage) {
        case Stage::Owned:  // never made here: the stage is always the one of CreateStage
        case Stage::Unnamed: {
            if (!SetDeleteOnClose(file, false) && ::GetLastError() != ERROR_NOT_SUPPORTED) {
                return PlaceResult::Failed;
            }
            if (RenameOpenFile(file, m_target, placement == Placement::Replace)) {
                return PlaceResult::Placed;
            }
            const PlaceResult result = RenameResult();
            SetDeleteOnClose(file, true);
            return result;
        }
        case Stage::InPlace:
            if (placement == Placement::KeepExisting) return PlaceResult::Exists;
            return win32::RewriteInPlaceAndFlush(file, m_pending) ? PlaceResult::Placed
                                                                  : PlaceResult::Failed;
    }
    return PlaceResult::Failed;
}

bool RewriteFile(const WString& path, std::string_view bytes) {
    if (WhatStandsAt(path) != Standing::RegularFile) return false;
    const Handle file = OpenInPlace(path);
    return file.valid() && win32::RewriteInPlaceAndFlush(file.get(), bytes);
}

// The system keeps a folder's entries in its journal.
void FlushFolder(const WString&) {}

}  // namespace zyld::platform
