/*
 * Checks how registry values are read back as a type and a text. The fixture writes raw values
 * with the Windows API, with exact control over type and byte count, and reads them through the
 * module. That allows data a well-behaved program would not store, such as a string without its
 * terminator.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/system.h"

namespace zyld::platform {
namespace {

constexpr const wchar_t* kKey = L"Software\\ZYL Technologies\\Ostrafel7";

// Each test runs in a Wine prefix of its own: the machine's registry is the test's.
class Registry : public testing::Test {
protected:
    // Deleting the whole key after each test lets the test for missing keys start without one; if
    // the key was not created, the error is simply ignored.
    ~Registry() override { ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey); }

    // Creates the key on first use and opens it afterwards. The size is in bytes, not characters.
    void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    void SetText(const wchar_t* name, DWORD type, const std::wstring& text) {
        // The terminator is stored as well: the 12 characters of C:\Apps\Host take (12 + 1) * 2 =
        // 26 bytes.
        Set(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    std::optional<RegistryValue> Read(WStringView name) {
        return ReadRegistryValue(RegistryRoot::LocalMachine,
                                 u"Software\\ZYL Technologies\\Ostrafel7", name);
    }
};

TEST_F(Registry, StringsAreReadAsStoredAndExpandableOnesNotExpanded) {
    SetText(L"ProgramPath32", REG_SZ, L"C:\\Apps\\Host");
    SetText(L"ProgramPath", REG_EXPAND_SZ, L"%ProgramFiles%\\Host");
    const auto plain = Read(u"ProgramPath32");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->type, RegistryType::String);
    EXPECT_EQ(plain->text, u"C:\\Apps\\Host");
    const auto expandable = Read(u"programpath");  // names are not case-sensitive
    ASSERT_TRUE(expandable);
    EXPECT_EQ(expandable->type, RegistryType::ExpandString);
    EXPECT_EQ(expandable->text, u"%ProgramFiles%\\Host");
}

TEST_F(Registry, OtherTypesComeWithoutText) {
    const DWORD number = 7;
    Set(L"Number", REG_DWORD, &number, sizeof number);
    Set(L"Binary", REG_BINARY, "ab", 2);
    // The explicit length keeps the inner nulls, and the terminator that SetText adds supplies the
    // second null that closes the list.
    SetText(L"Multi", REG_MULTI_SZ, std::wstring(L"a\0b\0", 4));
    EXPECT_EQ(Read(u"Number")->type, RegistryType::Number);
    EXPECT_EQ(Read(u"Binary")->type, RegistryType::Binary);
    EXPECT_EQ(Read(u"Multi")->type, RegistryType::MultiString);
    EXPECT_TRUE(Read(u"Number")->text.empty());
}

TEST_F(Registry, TextEndsAtItsTerminatorOrItsData) {
    // Four characters, 8 bytes, are stored without a null, so the reader has to stop at the end of
    // the data.
    Set(L"Unterminated", REG_SZ, L"C:\\A", 4 * sizeof(wchar_t));
    // Nine characters are the path, a null and four more; the text ends at the first null although
    // the data goes on.
    SetText(L"Embedded", REG_SZ, std::wstring(L"C:\\A\0junk", 9));
    EXPECT_EQ(Read(u"Unterminated")->text, u"C:\\A");
    EXPECT_EQ(Read(u"Embedded")->text, u"C:\\A");
}

TEST_F(Registry, MissingKeysAndValuesGiveNothing) {
    EXPECT_FALSE(Read(u"ProgramPath32"));
    // This creates the key, so the first read met a missing key and the next one meets a missing
    // value in an existing key.
    SetText(L"Other", REG_SZ, L"x");
    EXPECT_FALSE(Read(u"ProgramPath32"));
    EXPECT_FALSE(ReadRegistryValue(RegistryRoot::CurrentUser,
                                   u"Software\\ZYL Technologies\\Ostrafel7", u"Other"));
}

}  // namespace
}  // namespace zyld::platform
