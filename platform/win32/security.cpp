#include "platform/win32/security.h"

#include <string>
#include <vector>

#include "platform/win32/handle.h"

namespace zyld::platform::win32 {
namespace {

// The current user's SID in its string form, or empty.
std::wstring CurrentUserSid() {
    HANDLE rawToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
    const Handle token(rawToken);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
        return {};
    }
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        return {};
    }
    std::wstring sid(text);
    ::LocalFree(text);
    return sid;
}

}  // namespace

OwnerOnlyAttributes::OwnerOnlyAttributes() {
    const std::wstring sid = CurrentUserSid();
    if (sid.empty()) return;
    // P: protected, nothing inherited; one ACE: full file access for the user.
    const std::wstring sddl = L"D:P(A;;FA;;;" + sid + L")";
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

}  // namespace zyld::platform::win32
