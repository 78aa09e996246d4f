#include "platform/win32/security.h"

#include <aclapi.h>

#include <array>
#include <vector>

#include "platform/win32/handle.h"

namespace zyld::platform::win32 {
namespace {

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (sid == nullptr || !::ConvertSidToStringSidW(sid, &text)) return {};
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

// The system, the administrators and the installer service may change anything; they count
// as the machine's administrator does on POSIX.
constexpr std::array<const wchar_t*, 3> kAdministrators{
    L"S-1-5-18",                                                        // LocalSystem
    L"S-1-5-32-544",                                                    // Administrators
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // TrustedInstaller
};

bool IsUserOrAdministrator(const std::wstring& sid, const std::wstring& user) {
    if (sid == user) return true;
    for (const wchar_t* administrator : kAdministrators) {
        if (sid == administrator) return true;
    }
    return false;
}

std::wstring ReadCurrentUserSid() {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    const Handle token(rawToken);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
        return {};
    }
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

}  // namespace

OwnerOnlyAttributes::OwnerOnlyAttributes() {
    const std::wstring& sid = CurrentUserSid();
    if (sid.empty()) return;
    // P: protected, nothing inherited; one ACE: full access for the user (OICI: also for what
    // a folder made so will hold).
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + sid + L")";
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &m_descriptor, nullptr)) {
        m_descriptor = nullptr;
        return;
    }
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = m_descriptor;
    m_attributes.bInheritHandle = FALSE;
}

OwnerOnlyAttributes::~OwnerOnlyAttributes() {
    if (m_descriptor != nullptr) ::LocalFree(m_descriptor);
}

// The process's user, read once: it does not change while the process lives.
const std::wstring& CurrentUserSid() {
    static const std::wstring sid = ReadCurrentUserSid();
    return sid;
}

std::optional<OthersAccess> AccessOfOthers(const std::wstring& path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                                OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const std::wstring& user = CurrentUserSid();
    OthersAccess access;
    access.ownedByOthers = !IsUserOrAdministrator(SidText(owner), user);
    if (dacl == nullptr) access.rights = GENERIC_ALL | FILE_ALL_ACCESS;
    for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (!::GetAce(dacl, i, reinterpret_cast<void**>(&ace))) continue;
        // An ACE only passed on to what the folder will hold says nothing of the folder.
        if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            (ace->Header.AceFlags & INHERIT_ONLY_ACE) != 0) {
            continue;
        }
        if (!IsUserOrAdministrator(SidText(&ace->SidStart), user)) access.rights |= ace->Mask;
    }
    ::LocalFree(descriptor);
    return access;
}

}  // namespace zyld::platform::win32
