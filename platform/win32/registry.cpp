/*
 * Reads one value from the machine's or the user's part of the registry. ReadRegistryValue opens
 * the key through Key, asks for type and size first and fetches the bytes only for the two string
 * types, which TextOf turns into UTF-16 text. Whatever cannot be read gives nothing, not an empty
 * value.
 */
#include "platform/registry.h"

#include <vector>

#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace zyld::platform {
namespace {

// A path is a few hundred bytes; anything far larger is not read.
constexpr DWORD kMaxValueBytes = 1 << 16;

// Closes the handle on every return path of the reader. Not copyable, since two owners would close
// one handle twice.
class Key {
public:
    Key(HKEY root, const WString& path) {
        if (::RegOpenKeyExW(root, win32::Wide(path), 0, KEY_READ, &m_key) != ERROR_SUCCESS) {
            m_key = nullptr;
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (m_key != nullptr) ::RegCloseKey(m_key);
    }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

RegistryType TypeOf(DWORD type) {
    switch (type) {
        case REG_SZ:
            return RegistryType::String;
        case REG_EXPAND_SZ:
            return RegistryType::ExpandString;
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
        case REG_QWORD:
            return RegistryType::Number;
        case REG_MULTI_SZ:
            return RegistryType::MultiString;
        default:
            return RegistryType::Binary;
    }
}

// The text of a string value up to its first terminator; the stored data need not end in one.
WString TextOf(const std::vector<BYTE>& data, DWORD size) {
    WString text;
    // Two bytes make one little-endian unit. With an odd size such as 5 the loop stops at i = 4,
    // so the lone last byte is left out.
    for (DWORD i = 0; i + 1 < size; i += 2) {
        const auto unit = static_cast<WChar>(data[i] | (data[i + 1] << 8));
        if (unit == u'\0') break;
        text += unit;
    }
    return text;
}

}  // namespace

std::optional<WString> RegistryFile() { return std::nullopt; }

std::optional<RegistryValue> ReadRegistryValue(RegistryRoot root, WStringView keyPath,
                                               WStringView valueName) {
    const Key key(root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                  WString(keyPath));
    if (key.get() == nullptr) return std::nullopt;
    const WString name(valueName);
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call only reports type and size.
    if (::RegQueryValueExW(key.get(), win32::Wide(name), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        size > kMaxValueBytes) {
        return std::nullopt;
    }
    RegistryValue value{TypeOf(type), {}};
    if (value.type != RegistryType::String && value.type != RegistryType::ExpandString) {
        return value;
    }
    std::vector<BYTE> data(size);
    // On entry size is the buffer's capacity, on return the bytes written. A value that has grown
    // since the first call no longer fits, and the read fails.
    if (size > 0 && ::RegQueryValueExW(key.get(), win32::Wide(name), nullptr, &type, data.data(),
                                       &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.text = TextOf(data, size);
    return value;
}

}  // namespace zyld::platform
