/*
 * Runs the marker check and the list filling on combo boxes inside dialogs that a scripted user
 * sees and closes. OneList makes a small dialog in memory for the exact rules, while ReasonList
 * and NewIdList take the dialogs of the current language from the resources. In both cases the
 * tested function runs as the dialog is initialised, and the items seen afterwards are compared.
 * Tests that need strings set the locale first, since it decides both the template and the string
 * table.
 */
#include "ui/text/marked_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/text/list_dialog.h"
#include "tests/text/ui_environment.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::text {
namespace {

using Items = std::vector<WString>;

constexpr int kComboId = 1001;

// A dialog with one combo box holding these initial items.
class OneList {
public:
    explicit OneList(std::vector<WStringView> items) : m_items(std::move(items)) {}

    // The template and the arrays it is built from are locals, which is enough because the modal
    // dialog has closed before ListAfterInit returns.
    Items After(const std::function<void(kit::ComboBox&)>& initialise) const {
        const kit::ControlTemplate controls[] = {
            {kit::kIdCancel,
             kit::ControlKind::PushButton,
             kit::kTabStop,
             u"Cancel",
             {70, 60, 50, 14}},
            {kComboId,
             kit::ControlKind::ComboBox,
             kit::kTabStop | kit::kComboDropList,
             u"",
             {7, 7, 110, 60}},
        };
        const kit::ListItems lists[] = {{kComboId, m_items}};
        const kit::DialogTemplate dialog{900,   u"List",  130,  80, {u"Tahoma", 8},
                                         false, controls, lists};
        return test::ListAfterInit(dialog, kComboId, initialise);
    }

private:
    // Views own no text, so the strings passed in must outlive the object; the tests pass
    // literals.
    std::vector<WStringView> m_items;
};

struct MarkerCase {
    const char* name;
    std::vector<WStringView> items;
    bool marked;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class Marker : public testing::TestWithParam<MarkerCase> {};

TEST_P(Marker, IsOnlyTheExactSingleItem) {
    // Starts as the opposite of the expected answer, so the test also fails if the callback is not
    // run.
    bool marked = !GetParam().marked;
    const Items after = OneList(GetParam().items).After([&](kit::ComboBox& list) {
        marked = IsStringTableMarker(list);
    });
    EXPECT_EQ(marked, GetParam().marked);
    const Items loaded(GetParam().items.begin(), GetParam().items.end());
    // The check has a side effect: a list recognised as marked is emptied, ready to be filled, and
    // any other keeps its rows.
    EXPECT_EQ(after, GetParam().marked ? Items{} : loaded);
}

// The marker must be the whole text of the sole item, with case and blanks counting. The case
// names become part of the test names, so they hold letters alone.
INSTANTIATE_TEST_SUITE_P(
    Lists, Marker,
    testing::Values(MarkerCase{"Marker", {u"load_from_string_table"}, true},
                    MarkerCase{
                        "MarkerAndAnotherItem", {u"load_from_string_table", u"Second"}, false},
                    MarkerCase{"ItemAndMarker", {u"First", u"load_from_string_table"}, false},
                    MarkerCase{"OtherCase", {u"Load_From_String_Table"}, false},
                    MarkerCase{"TrailingBlank", {u"load_from_string_table "}, false},
                    MarkerCase{"LeadingBlank", {u" load_from_string_table"}, false},
                    MarkerCase{"Prefix", {u"load_from_string"}, false},
                    MarkerCase{"OtherItem", {u"I am approving this document"}, false},
                    MarkerCase{"Empty", {}, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AddStringTableItem, AppendsAnExistingStringOnly) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "en_US.UTF-8");
    bool added = false;
    bool missing = true;
    const Items after = OneList({u"First"}).After([&](kit::ComboBox& list) {
        added = AddStringTableItem(list, kIdsColumnName);
        // English has no string 57357, so the call reports false and adds no row, not even an
        // empty one.
        missing = AddStringTableItem(list, 57357);
    });
    EXPECT_TRUE(added);
    EXPECT_FALSE(missing);
    EXPECT_EQ(after, (Items{u"First", u"Name"}));
}

TEST(FillList, LeavesAnUnmarkedListAsLoaded) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "ru_RU.UTF-8");
    // Russian has reason strings, so a fill that accepted the marker in second place would show up
    // here.
    const Items after = OneList({u"Mine", u"load_from_string_table"}).After(FillReasonList);
    EXPECT_EQ(after, (Items{u"Mine", u"load_from_string_table"}));
}

TEST(FillList, SkipsStringsTheLanguageLacks) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "en_US.UTF-8");
    // English has no country strings: the marker row goes, each id of the range is skipped, and
    // the list ends up empty.
    EXPECT_EQ(OneList({u"load_from_string_table"}).After(FillCountryList), Items{});
}

// The lists of the real dialogs, as their dialogs fill them when they open.
Items ReasonList() {
    // Looks the template up on each call, so the locale set last decides which language's dialog
    // is opened.
    return test::ListAfterInit(*FindDialogTemplate(resources::kIddSignature),
                               resources::signature_dialog::kReason, FillReasonList);
}

Items NewIdList(int comboId, void (*fill)(kit::ComboBox&)) {
    // The function pointer becomes a temporary std::function that lives until the end of this
    // statement; the dialog keeps a reference to it and is gone by then.
    return test::ListAfterInit(*FindDialogTemplate(resources::kIddNewId), comboId, fill);
}

TEST(FillList, GivesTheRussianListsFromTheStringTable) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "ru_RU.UTF-8");
    EXPECT_EQ(ReasonList(), (Items{u"Я автор этого документа", u"Я одобряю этот документ",
                                   u"Я свидетельствуют о точности и целостности этого документа",
                                   u"Я согласен с \"указанной\" частью этого документа"}));
    EXPECT_EQ(NewIdList(resources::new_id_dialog::kUsage, FillUsageList),
              (Items{u"Цифровой Подписи", u"Шифрования Данных",
                     u"Цифровой Подписи и Шифрования Данных"}));

    const Items countries = NewIdList(resources::new_id_dialog::kCountry, FillCountryList);
    ASSERT_EQ(countries.size(), 247u);
    EXPECT_EQ(countries.front(), u"AC - Остров Вознесения");
    EXPECT_EQ(countries[228], u"US - Соединенные Штаты");
    EXPECT_EQ(countries.back(), u"ZW - Зимбабве");
}

TEST(FillList, KeepsTheListsOfTheOtherLanguagesAsTheirDialogsHoldThem) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "de_DE.UTF-8");
    // These lists carry no marker, so the fill functions run and change nothing.
    EXPECT_EQ(ReasonList(),
              (Items{u"Ich bin der Autor dieses Dokumentes.", u"Ich genehmige dieses Dokument.",
                     u"Ich bestätige die Korrektheit und Integrität dieses Dokumentes.",
                     u"Ich stimme dem Dokument wie angegeben zu."}));
    EXPECT_EQ(NewIdList(resources::new_id_dialog::kUsage, FillUsageList),
              (Items{u"Digitale Signaturen", u"Dateiverschlüsselung",
                     u"Digitale Signaturen & Dateiverschlüsselung"}));
    test::UseLocale(sandbox, "ja_JP.UTF-8");
    const Items countries = NewIdList(resources::new_id_dialog::kCountry, FillCountryList);
    ASSERT_EQ(countries.size(), 247u);
    EXPECT_EQ(countries[111], u"JP - 日本");
}

}  // namespace
}  // namespace zyld::text
