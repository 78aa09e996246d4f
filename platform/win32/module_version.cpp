/*
 * Reads a file's version resource and gives the first three numbers of its file version as text,
 * or nothing when the resource is missing or too short.
 */
#include "platform/module_version.h"

#include <vector>

#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {

// The numbers of the fixed part of the resource; the string table's texts may say anything.
std::optional<std::string> ModuleVersion(const WString& file) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(win32::Wide(file), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> data(size);
    void* fixed = nullptr;
    UINT length = 0;
    // VerQueryValueW points fixed into data, so data must outlive every use of info.
    if (!::GetFileVersionInfoW(win32::Wide(file), 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", &fixed, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::nullopt;
    }
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    // Each 32-bit half packs two numbers: an MS of 0x00030002 and an LS of 0x00070001 give
    // "3.2.7".
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(info->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(info->dwFileVersionLS));
}

}  // namespace zyld::platform
