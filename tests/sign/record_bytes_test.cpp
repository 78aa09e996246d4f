// The record a dialog writes back is the same, byte for byte, on every platform: the user's
// choices over the same host record give the bytes of the golden record, which the Linux and
// the Windows suites both compare with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "resources/resource_ids.h"
#include "tests/kit/scripted/scripted_user.h"
#include "tests/sign/golden_record.h"
#include "tests/sign/record_text.h"
#include "tests/support/sandbox.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {
namespace {

namespace ctl = resources::signature_dialog;
using kit::scripted::DialogDriver;
using test::SetHostText;

// The record's bytes as the golden record spells them: two hexadecimal digits a byte, sixteen
// bytes a line.
std::string Hex(const SignatureSettings& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    std::string hex;
    for (std::size_t i = 0; i < sizeof record; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
        if (i % 16 == 15 || i + 1 == sizeof record) hex += '\n';
    }
    return hex;
}

TEST(RecordBytes, AreTheGoldenRecordsOnEveryPlatform) {
    test::Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    // What the host passes: every byte set, its own flag bits, and fields the dialog keeps.
    SignatureSettings record;
    std::memset(&record, 0xA5, sizeof record);
    record.dwFlags = 0x40000001u;
    SetHostText(record.szDigitalID, u"C:\\Hosts\\Jane.pfx");
    record.szDigitalID[17] = 0;
    SetHostText(record.szContact, u"jane@example.com");
    record.szContact[16] = 0;
    record.szLocation[0] = 0;
    record.nImageSize = 60;
    record.dImageX = 100.5;
    record.dImageY = 200.25;

    kit::scripted::ScriptedUser user;
    user.ExpectDialog(resources::kIddSignature, [](DialogDriver& d) {
        d.Replace(ctl::kReason, u"Approved \u2013 \u00c4\u00d6\u00dc \u65e5\u672c");
        d.Type(ctl::kLocation, u"Z\u00fcrich");
        d.Click(ctl::kVisible);
        d.Replace(ctl::kImageFile, u"stamp.bmp");
        const kit::Rect preview = d.State(ctl::kPreview).rect;
        d.MouseDown({preview.left + 23, preview.top + 41});
        d.MouseUp({preview.left + 23, preview.top + 41});
        d.Slide(ctl::kImageSize, 6);
        d.Click(kit::kIdOk);
    });
    ASSERT_EQ(ZYLDSIGN(2, 2100, 2970, ZYLD_TEXT("Acme Writer"), &record, nullptr, 0), 0);
    EXPECT_EQ(Hex(record), kGoldenRecord) << "the record written, as tests/sign/golden_record.h "
                                             "would hold it:\n"
                                          << Hex(record);
}

}  // namespace
}  // namespace zyld::sign
