// The module's application name, the caption of its message boxes, across the calls of one
// process: its own program, as the name is kept for the life of the process.
#include <gtest/gtest.h>

#include <cstring>

#include "api/app.h"
#include "resources/resource_ids.h"
#include "tests/kit/scripted/scripted_user.h"
#include "tests/support/sandbox.h"
#include "ui/text/string_ids.h"
#include "zyldsign/exports.h"
#include "zyldsign/settings_record.h"

namespace zyld::sign {
namespace {

using kit::scripted::DialogDriver;

// Opens the signature dialog with this title and presses View without a row, which shows a
// message; its caption.
WString CaptionOfAMessageIn(const ZYLD_WCHAR* title) {
    kit::scripted::ScriptedUser user;
    user.ExpectDialog(resources::kIddSignature,
                      [](DialogDriver& d) {
                          d.Click(resources::signature_dialog::kView);
                          d.PressEscape();
                      })
        .AnswerMessage(text::kIdsNoFileSelected);
    SignatureSettings record;
    std::memset(&record, 0, sizeof record);
    EXPECT_EQ(ZYLDSIGN(2, 2100, 2970, title, &record, nullptr, 0), -1);
    return user.Messages().empty() ? WString() : user.Messages()[0].request.caption;
}

TEST(ApplicationName, IsTheModulesTitleUntilAHostsTitleReplacesItForGood) {
    test::Sandbox sandbox;
    sandbox.InstallRealTool();
    sandbox.SetEnv("LANGUAGE", "en");
    EXPECT_EQ(api::TheApp().AppName(), u"ZYL Digital Signature");
    EXPECT_EQ(CaptionOfAMessageIn(ZYLD_TEXT("Acme Writer")), u"Acme Writer");
    // Between calls, and for any export, the last host's title stays.
    EXPECT_EQ(api::TheApp().AppName(), u"Acme Writer");
    EXPECT_EQ(CaptionOfAMessageIn(ZYLD_TEXT("Other Host")), u"Other Host");
    EXPECT_EQ(api::TheApp().AppName(), u"Other Host");
}

}  // namespace
}  // namespace zyld::sign
