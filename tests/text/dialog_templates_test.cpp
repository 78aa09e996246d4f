/*
 * Checks the dialog templates that FindDialogTemplate returns. One parameterized suite looks at
 * each template by itself: font, caption and controls that stay within the dialog. A second lays
 * each translation beside the English template and compares them control by control, by position.
 * Two plain tests cover the choice of language from the locale and the fixed layout of the
 * signature dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/text/ui_environment.h"
#include "ui/text/resource_lookup.h"

namespace zyld::text {
namespace {

using resources::Language;

// Both suites draw on this list: with four languages it gives 20 template cases, with three
// translations 15. An id added here is checked in every language.
constexpr int kDialogIds[] = {resources::kIddSignature, resources::kIddNewId,
                              resources::kIddPasswordPrompt, resources::kIddSelectExport,
                              resources::kIddValidName};
// English is left out because it is what the translations are compared with.
constexpr Language kTranslations[] = {Language::German, Language::Japanese, Language::Russian};

// The part of a control that must lie inside its dialog: a combo box's height includes its
// drop-down list, which may reach beyond.
kit::DialogRect VisibleRect(const kit::ControlTemplate& control) {
    kit::DialogRect rect = control.rect;
    // A combo box 80 high is checked as 14 high; one of 10 stays at 10.
    if (control.kind == kit::ControlKind::ComboBox) rect.height = std::min(rect.height, 14);
    return rect;
}

// The index finds the control in the template even where an id occurs more than once.
std::string Describe(const kit::ControlTemplate& control, std::size_t index) {
    return "control " + std::to_string(index) + " (id " + std::to_string(control.id) + ")";
}

class EveryTemplate : public testing::TestWithParam<std::tuple<Language, int>> {};

TEST_P(EveryTemplate, HasItsFontAndCaptionAndControlsInsideIt) {
    const auto [language, id] = GetParam();
    const kit::DialogTemplate* dialog = FindDialogTemplate(id, language);
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->id, id);
    EXPECT_FALSE(dialog->caption.empty());
    EXPECT_EQ(dialog->font.face, u"Tahoma");
    EXPECT_EQ(dialog->font.pointSize, 8);
    // Expected true for the signature dialog and false for the other four.
    EXPECT_EQ(dialog->showInTaskBar, id == resources::kIddSignature);
    // With no controls the loop below would pass without checking anything.
    ASSERT_FALSE(dialog->controls.empty());
    for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
        const auto& control = dialog->controls[i];
        const kit::DialogRect rect = VisibleRect(control);
        SCOPED_TRACE(Describe(control, i));
        EXPECT_GT(rect.width, 0);
        EXPECT_GT(rect.height, 0);
        EXPECT_GE(rect.x, 0);
        EXPECT_GE(rect.y, 0);
        // Touching the edge is allowed: in a dialog 358 wide, a control at x 258 with width 100
        // ends at 358 and passes.
        EXPECT_LE(rect.x + rect.width, dialog->width);
        EXPECT_LE(rect.y + rect.height, dialog->height);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryTemplate,
                         testing::Combine(testing::Values(Language::English, Language::German,
                                                          Language::Japanese, Language::Russian),
                                          testing::ValuesIn(kDialogIds)),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite, hence the language's number and the
                             // dialog's id joined by an underscore.
                             return std::to_string(static_cast<int>(std::get<0>(param.param))) +
                                    "_" + std::to_string(std::get<1>(param.param));
                         });

class Translation : public testing::TestWithParam<std::tuple<Language, int>> {};

// The letters after single ampersands: the keys that reach the controls.
std::vector<WChar> Mnemonics(WStringView text) {
    std::vector<WChar> keys;
    // Stops one short of the end, since an ampersand in last place has no letter after it. Adding
    // to i rather than subtracting from size() keeps an empty text from wrapping around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // Upper case makes "&a" and "&A" the same key when duplicates are counted.
        if (text[i + 1] != u'&') keys.push_back(static_cast<WChar>(std::towupper(text[i + 1])));
        // Steps over the second character of the pair. In "A&&B" the two ampersands stand for one
        // printed ampersand; without this step the second would pair with B and report a key that
        // does not exist.
        ++i;
    }
    return keys;
}

// What each language writes itself: every text the user reads is translated, a control that
// the English reaches by a key is reached by one key in the translation too, and no two
// controls of one dialog share a key.
TEST_P(Translation, TranslatesEveryTextAndKeepsTheKeysApart) {
    const auto [language, id] = GetParam();
    const kit::DialogTemplate& english = *FindDialogTemplate(id, Language::English);
    const kit::DialogTemplate& translated = *FindDialogTemplate(id, language);
    EXPECT_NE(translated.caption, english.caption);
    // Fatal, because the loop pairs the controls by index and would run past the end of a shorter
    // list.
    ASSERT_EQ(translated.controls.size(), english.controls.size());
    std::vector<WChar> keys;
    for (std::size_t i = 0; i < english.controls.size(); ++i) {
        const WStringView ours = translated.controls[i].text;
        const WStringView theirs = english.controls[i].text;
        SCOPED_TRACE(Describe(english.controls[i], i));
        EXPECT_EQ(ours.empty(), theirs.empty());
        // Short words such as "OK", and words that other languages write alike.
        const bool sameEverywhere = theirs.size() <= 3 || theirs == u"Name" || theirs == u"&ASCII:";
        // Only the demand for a different text is waived; the checks on emptiness and keys still
        // apply to these words.
        if (!sameEverywhere) {
            EXPECT_NE(ours, theirs);
        }
        const std::vector<WChar> own = Mnemonics(ours);
        // Compares how many keys there are, not which: a translation may choose another letter.
        EXPECT_EQ(own.size(), Mnemonics(theirs).size());
        keys.insert(keys.end(), own.begin(), own.end());
    }
    std::vector<WChar> distinct = keys;
    // unique() drops only neighbours that are equal, so the keys are sorted first. H, O, H becomes
    // H, H, O and then H, O: two distinct keys against three collected, which fails.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), keys.size()) << "two controls share a key";
    for (std::size_t i = 0; i < english.listItems.size(); ++i) {
        EXPECT_FALSE(translated.listItems[i].items.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, Translation,
                         testing::Combine(testing::ValuesIn(kTranslations),
                                          testing::ValuesIn(kDialogIds)),
                         [](const auto& param) {
                             return std::to_string(static_cast<int>(std::get<0>(param.param))) +
                                    "_" + std::to_string(std::get<1>(param.param));
                         });

TEST(DialogTemplates, FollowTheUserInterfaceLanguage) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "ja_JP.UTF-8");
    EXPECT_EQ(FindDialogTemplate(resources::kIddSelectExport)->caption, u"書き出し");
    // No template here is tested in Italian; such a user is expected to get the English caption.
    test::UseLocale(sandbox, "it_IT.UTF-8");
    EXPECT_EQ(FindDialogTemplate(resources::kIddSelectExport)->caption, u"Export");
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
}

TEST(DialogTemplates, SignatureDialogIsAsDesigned) {
    const kit::DialogTemplate& dialog =
        *FindDialogTemplate(resources::kIddSignature, Language::English);
    EXPECT_EQ(dialog.caption, u"ZYL Digital Signature");
    EXPECT_EQ(dialog.width, 358);
    EXPECT_EQ(dialog.height, 330);
    // The return type is spelled out so that the lambda gives a reference rather than a copy. A
    // missing id is recorded as a failure without ending the test, and the first control is
    // returned so that the remaining checks can still run.
    const auto control = [&](int id) -> const kit::ControlTemplate& {
        for (const auto& each : dialog.controls) {
            if (each.id == id) return each;
        }
        ADD_FAILURE() << "no control " << id;
        return dialog.controls.front();
    };
    namespace ids = resources::signature_dialog;
    EXPECT_EQ(control(resources::kIdOk).kind, kit::ControlKind::DefaultPushButton);
    EXPECT_EQ(control(ids::kHelp).text, u"&Help");
    // Masking tests this one flag and ignores any others the control has.
    EXPECT_EQ(control(ids::kReason).style & kit::kComboEditable, kit::kComboEditable);
    EXPECT_EQ(control(ids::kReason).style & kit::kSorted, 0u);
    EXPECT_EQ(control(ids::kPlaceHint).style & kit::kRightAligned, kit::kRightAligned);
    // The preview ends at 346 across and 294 down, inside the 358 by 330 dialog.
    const kit::DialogRect preview = control(ids::kPreview).rect;
    EXPECT_EQ(preview.x, 246);
    EXPECT_EQ(preview.y, 204);
    EXPECT_EQ(preview.width, 100);
    EXPECT_EQ(preview.height, 90);
}

}  // namespace
}  // namespace zyld::text
