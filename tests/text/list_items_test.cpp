/*
 * Checks the items that the dialog templates of each language carry for their combo boxes, without
 * opening a dialog. InitialItems reads a list from a template, Countries replaces a list that
 * holds just the marker by a range of the string table, and CodesOf cuts rows down to codes so
 * that languages can be compared. The expected German and Japanese orders are edits of the English
 * one. Order matters because the default country is stored as an index into the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "resources/dialog_templates.h"
#include "resources/list_texts.h"
#include "resources/resource_ids.h"
#include "tests/support/sandbox.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::text {
namespace {

using resources::Language;
using Items = std::vector<WString>;

// The country codes in the order the English list gives them.
constexpr const char* kEnglishCodes =
    "AC AD AE AF AG AI AL AM AN AO AQ AR AS AT AU AW AZ BA BB BD BE BF BG BH BI BJ BM BN BO BR "
    "BS BT BV BW BY BZ CA CC CF CD CG CH CI CK CL CM CN CO CR CS CU CV CX CY CZ DE DJ DK DM DO DZ "
    "EC EE EG EH ER ES ET FI FJ FK FM FO FR FX GA GB GD GE GF GH GI GL GM GN GP GQ GR GS GT GU GW "
    "GY HK HM HN HR HT HU ID IE IL IN INT IO IQ IR IS IT JM JO JP KE KG KH KI KM KN KP KR KW KY KZ "
    "LA LB LC LI LK LR LS LT LU LV LY MA MC MD MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY "
    "MZ NA NC NE NF NG NI NL NO NP NR NT NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE "
    "RO RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR ST SU SV SY SZ TC TD TF TG TH TJ TK TM "
    "TN TO TP TR TT TV TW TZ UA UG UK UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT YU ZA ZM ZR ZW";

// The stream iterators split the constant at blanks, one code per word. Its pieces are joined by
// the compiler, so each piece but the last ends in a blank; without it BR and BS would become one
// code, BRBS.
std::vector<std::string> EnglishCodes() {
    std::istringstream words(kEnglishCodes);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// Gives end() for an absent code, which must not reach erase or insert, so ask for codes that are
// in the list. An edit can invalidate the result, so each one below searches again.
std::vector<std::string>::iterator Find(std::vector<std::string>& codes, const char* code) {
    return std::find(codes.begin(), codes.end(), code);
}

// The dialog must exist in the language, as its template is dereferenced at once. A missing list
// is reported as a failure and then read as empty.
Items InitialItems(Language language, int dialogId, int listId) {
    for (const auto& list : resources::FindDialogTemplate(language, dialogId)->listItems) {
        if (list.controlId == listId) return {list.items.begin(), list.items.end()};
    }
    ADD_FAILURE() << "no list " << listId;
    return {};
}

// The country list as the user sees it: the dialog's items, or for a marked list the string
// table's range.
Items Countries(Language language) {
    const Items items =
        InitialItems(language, resources::kIddNewId, resources::new_id_dialog::kCountry);
    // Whole lists are compared, so a marker among other rows does not count and the list is
    // returned as it stands.
    if (items != Items{WString(resources::kStringTableMarker)}) return items;
    Items fromTable;
    for (std::uint32_t id = kIdsFirstCountry; id <= kIdsLastCountry; ++id) {
        // A missing string still takes a row, an empty one, so row n keeps matching id
        // kIdsFirstCountry + n. DefaultCountry checks that there is no such row.
        fromTable.push_back(LoadString(id, language).value_or(u""));
    }
    return fromTable;
}

std::vector<std::string> CodesOf(const Items& countries) {
    std::vector<std::string> codes;
    for (const WString& entry : countries) {
        // For "INT - International" the separator is found at 3, so substr gives INT. A row
        // without a separator gives npos and stays whole.
        codes.push_back(test::Utf8(entry.substr(0, entry.find(u" - "))));
    }
    return codes;
}

TEST(CountryList, EnglishHasTheCodesInOrderAndTheTellingRows) {
    const Items countries = Countries(Language::English);
    EXPECT_EQ(CodesOf(countries), EnglishCodes());
    for (const WStringView row :
         {u"CS - Former Czechoslovakia", u"FX - France (European Territory)", u"GB - Great Britain",
          u"INT - International", u"NT - Neutral Zone", u"SU - Former USSR",
          u"UK - United Kingdom"}) {
        EXPECT_NE(std::find(countries.begin(), countries.end(), row), countries.end())
            << test::Utf8(WString(row));
    }
    // Indexes count from 0. Eighteen codes follow US, so US at 228 puts ZW at 246, the end of 247
    // rows.
    EXPECT_EQ(countries[228], u"US - United States");
    EXPECT_EQ(countries[111], u"JP - Japan");
}

TEST(CountryList, GermanDropsInternationalAndTheUssrAndAddsAlandAndTimorLeste) {
    std::vector<std::string> expected = EnglishCodes();
    expected.erase(Find(expected, "INT"));
    expected.erase(Find(expected, "SU"));
    // insert puts the new code before the iterator it gets, so + 1 places AX after AW. Two codes
    // go and two come, all of them ahead of US, which therefore stays at 228.
    expected.insert(Find(expected, "AW") + 1, "AX");
    expected.insert(Find(expected, "TK") + 1, "TL");
    const Items countries = Countries(Language::German);
    EXPECT_EQ(CodesOf(countries), expected);
    EXPECT_EQ(countries[228], u"US - Vereinigte Staaten");
}

TEST(CountryList, JapaneseHasCongoBeforeTheCentralAfricanRepublic) {
    std::vector<std::string> expected = EnglishCodes();
    std::iter_swap(Find(expected, "CF"), Find(expected, "CD"));
    const Items countries = Countries(Language::Japanese);
    EXPECT_EQ(CodesOf(countries), expected);
    EXPECT_EQ(countries[111], u"JP - 日本");
}

TEST(CountryList, RussianComesFromTheStringTableWithTheEnglishCodes) {
    EXPECT_EQ(
        InitialItems(Language::Russian, resources::kIddNewId, resources::new_id_dialog::kCountry),
        Items{u"load_from_string_table"});
    const Items countries = Countries(Language::Russian);
    EXPECT_EQ(CodesOf(countries), EnglishCodes());
    EXPECT_EQ(countries[0], u"AC - Остров Вознесения");
    EXPECT_EQ(countries[228], u"US - Соединенные Штаты");
}

class DefaultCountry : public testing::TestWithParam<std::tuple<Language, const char*>> {};

// The stored index is decimal text: for Japanese "111" becomes the number 111, and the code of
// that row is JP. A change in the order of a list needs the same change in its index string.
TEST_P(DefaultCountry, IsTheEntryAtTheIndexTheStringTableGives) {
    const auto [language, code] = GetParam();
    const Items countries = Countries(language);
    ASSERT_EQ(countries.size(), 247u);
    for (const WString& entry : countries) EXPECT_FALSE(entry.empty());
    const auto index = LoadString(kIdsDefaultCountryIndex, language);
    ASSERT_TRUE(index);
    const std::size_t at = std::stoul(test::Utf8(*index));
    ASSERT_LT(at, countries.size());
    EXPECT_EQ(CodesOf({countries[at]}).front(), code);
}

INSTANTIATE_TEST_SUITE_P(Languages, DefaultCountry,
                         testing::Values(std::make_tuple(Language::English, "US"),
                                         std::make_tuple(Language::German, "US"),
                                         std::make_tuple(Language::Japanese, "JP"),
                                         std::make_tuple(Language::Russian, "US")));

TEST(OtherLists, KeyAlgorithmsReadAlikeAndRussianReasonsAndUsagesAreMarked) {
    for (const Language language : resources::kLanguages) {
        // The parentheses around Items keep the preprocessor from taking the commas inside the
        // braces as separators between macro arguments.
        EXPECT_EQ(
            InitialItems(language, resources::kIddNewId, resources::new_id_dialog::kKeyAlgorithm),
            (Items{u"1024-bit RSA", u"2048-bit RSA"}));
    }
    EXPECT_EQ(InitialItems(Language::English, resources::kIddSignature,
                           resources::signature_dialog::kReason),
              (Items{u"I am the author of this document", u"I am approving this document",
                     u"I attest to the accuracy and integrity of this document",
                     u"I agree to 'specified' portions of this document"}));
    EXPECT_EQ(
        InitialItems(Language::Japanese, resources::kIddNewId, resources::new_id_dialog::kUsage),
        (Items{u"電子署名", u"データの暗号化", u"電子署名とデータの暗号化"}));
    EXPECT_EQ(InitialItems(Language::Russian, resources::kIddSignature,
                           resources::signature_dialog::kReason),
              Items{u"load_from_string_table"});
    EXPECT_EQ(
        InitialItems(Language::Russian, resources::kIddNewId, resources::new_id_dialog::kUsage),
        Items{u"load_from_string_table"});
}

}  // namespace
}  // namespace zyld::text
