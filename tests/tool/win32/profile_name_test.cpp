// Every path reaches the tool whole, whatever the user's profile folder is called and whatever
// the ANSI code page: the temporary folder, the store and the sandbox all lie in the profile.
// tests/wine/profile_names_test.sh runs this program for users named 山田, Jürgen and Иван on
// code pages 1252, 932 and 1251; in the build's own prefix it runs for the build machine's user.
#include <gtest/gtest.h>

#include <random>

#include "platform/child_arguments.h"
#include "platform/win32/system.h"
#include "resources/resource_ids.h"
#include "store/id_listing.h"
#include "tests/support/certificates.h"
#include "tests/support/sandbox.h"
#include "tests/support/tool_log.h"
#include "tool/open_ssl.h"
#include "ui/kit/scripted/scripted_user.h"
#include "ui/text/string_ids.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld {
namespace {

using test::Sandbox;
using test::W;
namespace fs = test::fs;

constexpr const wchar_t* kPassword = L"Kennwort 7";
constexpr const char* kOldTool = "OpenSSL 1.0.2u  20 Dec 2019";

std::wstring Wide(const fs::path& path) { return path.wstring(); }

bool ProfileOutsideCodePage() {
    return !platform::ReachesNarrowChild(W(fs::temp_directory_path().string()));
}

// An ASCII folder outside the profile, as C:\ids is, removed at the end.
class AsciiFolder {
public:
    AsciiFolder() : m_path("C:\\zyld-ids-" + std::to_string(std::random_device()())) {
        fs::create_directory(m_path);
    }
    ~AsciiFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// What a host does with an ID: create, validate with the right and a wrong password, export.
void ExpectEveryExportWorks(const fs::path& folder) {
    const std::wstring id = Wide(folder / "A.pfx");
    const std::wstring cer = Wide(folder / "A.cer");
    ASSERT_EQ(ZYLDCREATE(id.c_str(), kPassword, L"Jane", L"DE", L"", L"", L"", 0, 0), 0);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), kPassword), 1);
    EXPECT_EQ(ZYLDVALIDATE(id.c_str(), L"wrong"), 0);
    ASSERT_EQ(ZYLDEXPORT(cer.c_str(), id.c_str(), kPassword), 1);
    EXPECT_EQ(static_cast<unsigned char>(test::ReadFile(folder / "A.cer").at(0)), 0x30);
}

// The store's list, as the signature dialog shows it, from the certificates in the profile.
void ExpectTheStoreLists(const Sandbox& sandbox) {
    fs::create_directories(sandbox.StoreFolder() / "Certs");
    const std::wstring id = Wide(sandbox.StoreFolder() / "Jane.pfx");
    const std::wstring cer = Wide(sandbox.StoreFolder() / "Certs" / "Jane.cer");
    ASSERT_EQ(ZYLDCREATE(id.c_str(), kPassword, L"Jane", L"", L"", L"", L"", 0, 0), 0);
    ASSERT_EQ(ZYLDEXPORT(cer.c_str(), id.c_str(), kPassword), 1);
    const COpenSsl openSsl;
    const auto rows = ListDigitalIds(openSsl, W(sandbox.StoreFolder().string()));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].name, u"Jane");
}

TEST(ProfileName, TheRealToolTakesEveryPath) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    ExpectEveryExportWorks(sandbox.root());
    const AsciiFolder ascii;
    ExpectEveryExportWorks(ascii.path());
    ExpectTheStoreLists(sandbox);
}

// A tool that reads only its ANSI command line gets the short names of the folders whose names
// the code page lacks, and never OPENSSL_WIN32_UTF8.
TEST(ProfileName, AToolWithoutUtf8ModeGetsShortNames) {
    Sandbox sandbox;
    sandbox.InstallFakeTool();
    sandbox.SetFakeToolVariable("ZYLD_FAKE_VERSION", kOldTool);
    sandbox.SetFakeToolVariable("ZYLD_FAKE_ANSI", "1");
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", (sandbox.root() / "log").string());
    ExpectEveryExportWorks(sandbox.root());
    ExpectTheStoreLists(sandbox);
    const auto runs = test::ReadToolLog(sandbox.root() / "log");
    ASSERT_FALSE(runs.empty());
    for (const test::ToolRun& run : runs) {
        if (run.subcommand == "version") continue;
        for (const std::string& env : run.env) {
            EXPECT_NE(env.rfind("OPENSSL_WIN32_UTF8=", 0), 0U) << env;
        }
        // What the code page lacks would have come as '?', which no path holds.
        for (const std::string& arg : run.args) EXPECT_EQ(arg.find('?'), std::string::npos) << arg;
    }
}

// Without short names an ID in the profile reaches the tool only through its UTF-8 mode; the
// temporary folder, where the tool writes keys through its narrow file calls, lies elsewhere.
TEST(ProfileName, WithoutShortNamesTheUtf8ModeCarriesTheIdsPath) {
    Sandbox sandbox;
    const AsciiFolder temp;
    sandbox.SetEnv("TMP", temp.path().string());
    sandbox.SetEnv("TEMP", temp.path().string());
    sandbox.InstallRealTool();
    const bool kept = platform::SetShortPathsKept(false);
    sandbox.AtEnd([kept] { platform::SetShortPathsKept(kept); });
    const WString id = W((sandbox.root() / "A.pfx").string());
    const WString cer = W((sandbox.root() / "A.cer").string());
    {
        COpenSsl openSsl;
        EXPECT_EQ(openSsl.PathOutOfReach({id}), std::nullopt);
        ASSERT_EQ(openSsl.CreateSelfSignedID(id, test::Secret(u"Kennwort 7"), u"Jane", u"", u"",
                                             u"", u"", false, 0),
                  0);
        EXPECT_EQ(openSsl.CheckPassword(id, test::Secret(u"Kennwort 7")), 1);
        EXPECT_EQ(openSsl.CheckPassword(id, test::Secret(u"wrong")), 0);
        EXPECT_EQ(openSsl.ExtractCertificate(cer, id, test::Secret(u"Kennwort 7")), 1);
    }
    // A tool without that mode is told nothing: the ID's path is named as the reason.
    sandbox.InstallFakeTool();
    sandbox.SetFakeToolVariable("ZYLD_FAKE_VERSION", kOldTool);
    sandbox.SetFakeToolVariable("ZYLD_FAKE_ANSI", "1");
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", (temp.path() / "log").string());
    COpenSsl openSsl;
    EXPECT_EQ(openSsl.PathOutOfReach({id}).has_value(), ProfileOutsideCodePage());
    if (!ProfileOutsideCodePage()) return;
    EXPECT_EQ(openSsl.PathOutOfReach({id}), id);
    EXPECT_EQ(openSsl.CheckPassword(id, test::Secret(u"Kennwort 7")), 0);
    for (const test::ToolRun& run : test::ReadToolLog(temp.path() / "log")) {
        EXPECT_EQ(run.subcommand, "version");
    }
}

// On a volume without short names no tool can be handed the temporary folder in such a
// profile: work that needs it is refused before any run, and the reason is the folder.
TEST(ProfileName, WithoutShortNamesATemporaryFolderTheCodePageLacksIsRefusedBeforeAnyRun) {
    Sandbox sandbox;
    sandbox.InstallFakeTool();
    sandbox.SetFakeToolVariable("ZYLD_FAKE_LOG", (sandbox.root() / "log").string());
    const bool kept = platform::SetShortPathsKept(false);
    sandbox.AtEnd([kept] { platform::SetShortPathsKept(kept); });

    COpenSsl openSsl;
    const auto outOfReach = openSsl.PathOutOfReach();
    ASSERT_EQ(outOfReach.has_value(), ProfileOutsideCodePage());
    if (!outOfReach) GTEST_SKIP() << "the profile's name lies within the code page";
    EXPECT_EQ(*outOfReach, openSsl.GetRunFolder());
    const WString id = W((sandbox.root() / "A.pfx").string());
    EXPECT_EQ(openSsl.CreateSelfSignedID(id, test::Secret(u"Kennwort 7"), u"Jane", u"", u"", u"",
                                         u"", false, 0),
              kPathOutOfReach);
    EXPECT_FALSE(fs::exists(sandbox.root() / "A.pfx"));
    for (const test::ToolRun& run : test::ReadToolLog(sandbox.root() / "log")) {
        EXPECT_EQ(run.subcommand, "version");
    }
    // A password check writes nothing into the run folder, so it still runs for an ID that
    // lies elsewhere; none of its arguments names the folder.
    const AsciiFolder ascii;
    test::WriteFile(ascii.path() / "A.pfx", "an ID elsewhere");
    EXPECT_EQ(
        openSsl.CheckPassword(W((ascii.path() / "A.pfx").string()), test::Secret(u"Kennwort 7")),
        0);
    const std::string runFolder = test::Utf8(openSsl.GetRunFolder());
    for (const test::ToolRun& run : test::ReadToolLog(sandbox.root() / "log")) {
        for (const std::string& argument : run.args) {
            EXPECT_EQ(argument.find(runFolder), std::string::npos) << argument;
        }
    }
}

// The signature dialog in such a profile says why nothing can be done, when it opens and when
// OK would check a password, instead of showing empty rows and calling the password wrong.
TEST(ProfileName, TheSignatureDialogSaysWhyThePathsCannotReachTheTool) {
    Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    test::AddStoreId(sandbox.StoreFolder(), "Jane.pfx", u"Jane Doe", u"Kennwort 7");
    const bool kept = platform::SetShortPathsKept(false);
    sandbox.AtEnd([kept] { platform::SetShortPathsKept(kept); });
    if (!ProfileOutsideCodePage()) GTEST_SKIP() << "the profile's name lies within the code page";

    kit::scripted::ScriptedUser user;
    user.AnswerMessage(text::kIdsPathOutOfReach)
        .ExpectDialog(resources::kIddSignature,
                      [](kit::scripted::DialogDriver& d) {
                          d.Click(kit::kIdOk);
                          d.PressEscape();
                      })
        .AnswerMessage(text::kIdsPathOutOfReach);
    SignatureSettings record{};
    EXPECT_EQ(ZYLDSIGN(1, 2100, 2970, L"Acme Writer", &record, nullptr, 0), -1);
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.Messages().size(), 2U);
    for (const auto& message : user.Messages()) {
        EXPECT_NE(message.request.text.find(W(sandbox.TempFolder().string())), WString::npos)
            << test::Utf8(message.request.text);
    }
}

}  // namespace
}  // namespace zyld
