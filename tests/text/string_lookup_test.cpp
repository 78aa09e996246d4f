/*
 * Checks how string ids are grouped into blocks, how FindString chooses between a table and its
 * fallback, and which text LoadString gives in each language. The choice falls per block, not per
 * string: once a table has an entry in a block, the fallback is not asked for that block. Two
 * small tables show the rule by itself, parameterised cases then apply LoadString to the real
 * resources, and a last test lets the environment pick the language. Missing and empty strings
 * both come back as nullopt.
 */
#include <gtest/gtest.h>

#include <array>

#include "tests/text/ui_environment.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_blocks.h"
#include "ui/text/string_ids.h"

namespace zyld::text {
namespace {

using resources::Language;

// The block is id / 16 + 1 and the position id % 16: 15 gives block 1, position 15, and 16 gives
// block 2, position 0.
TEST(StringBlocks, GroupIdsBySixteen) {
    EXPECT_EQ(StringBlocks::BlockOf(0), 1u);
    EXPECT_EQ(StringBlocks::BlockOf(15), 1u);
    EXPECT_EQ(StringBlocks::BlockOf(16), 2u);
    // Block 3585 at position 15 means id 3584 * 16 + 15 = 57359, so the country index, first in
    // the next block, has id 57360.
    EXPECT_EQ(StringBlocks::BlockOf(kIdsDefaultReason), 3585u);  // its last entry
    EXPECT_EQ(StringBlocks::PositionOf(kIdsDefaultReason), 15u);
    EXPECT_EQ(StringBlocks::BlockOf(kIdsDefaultCountryIndex), 3586u);  // the next one's first
    EXPECT_EQ(StringBlocks::PositionOf(kIdsDefaultCountryIndex), 0u);
}

TEST(StringBlocks, TakeABlockTheTableLacksFromTheFallbackOnly) {
    // Ids 16 and 31 are the two ends of block 2, 33 lies in block 3 and 65 in block 5.
    constexpr auto kTable = std::to_array<resources::StringEntry>(
        {{16, u"first"}, {31, u"last"}, {33, u""}, {65, u"own"}});
    // These fall in blocks 2, 3, 4 and 5. Block 4 is the one the table lacks, so 48 is the one
    // entry that can be reached.
    constexpr auto kFallback = std::to_array<resources::StringEntry>(
        {{17, u"hidden"}, {34, u"hidden too"}, {48, u"borrowed"}, {65, u"not used"}});
    const StringBlocks table(kTable);
    const StringBlocks fallback(kFallback);

    EXPECT_EQ(FindString(16, table, fallback), u"first");
    EXPECT_EQ(FindString(31, table, fallback), u"last");
    EXPECT_EQ(FindString(65, table, fallback), u"own");
    // Missing or empty inside a block the table has: missing, whatever the fallback holds.
    EXPECT_EQ(FindString(17, table, fallback), std::nullopt);
    // The empty entry 33 still makes block 3 exist in the table, which hides the fallback's 34.
    EXPECT_EQ(FindString(33, table, fallback), std::nullopt);
    EXPECT_EQ(FindString(34, table, fallback), std::nullopt);
    // A block only the fallback has.
    EXPECT_EQ(FindString(48, table, fallback), u"borrowed");
    // 49 is in the borrowed block 4 too, but the fallback has no such entry.
    EXPECT_EQ(FindString(49, table, fallback), std::nullopt);
    // A block neither has.
    EXPECT_EQ(FindString(0, table, fallback), std::nullopt);
    EXPECT_EQ(FindString(1000, table, fallback), std::nullopt);
    // Ids are 16-bit; a larger one does not reach the block of its low bits.
    EXPECT_EQ(FindString(0x10000 + 16, table, fallback), std::nullopt);
}

struct LookupCase {
    Language language;
    std::uint32_t id;
    std::optional<WString> text;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << static_cast<int>(c.language) << "/" << c.id;
}

class StringLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(StringLookup, GivesTheLanguagesTextOrNothing) {
    EXPECT_EQ(LoadString(GetParam().id, GetParam().language), GetParam().text);
}

// Of the numeric ids, 57357 is position 13 of block 3585 and 57364 position 4 of block 3586, one
// gap in each block. 57369 + 32 is 57401, in block 3588, past both.
INSTANTIATE_TEST_SUITE_P(
    Strings, StringLookup,
    testing::Values(
        // The first and last entries of both blocks of the module's table.
        LookupCase{Language::English, kIdsAppTitle, u"ZYL Digital Signature"},
        LookupCase{Language::English, kIdsDefaultReason, u"I am the author of this document"},
        LookupCase{Language::English, kIdsDefaultCountryIndex, u"228"},
        LookupCase{Language::English, kIdsDefaultStamp, u"us\\stamp01.bmp"},
        LookupCase{Language::German, kIdsAppTitle, u"ZYL Digitale Signatur"},
        LookupCase{Language::German, kIdsDefaultReason, u"Ich bin der Autor dieses Dokumentes."},
        LookupCase{Language::German, kIdsIdFileFilter,
                   u"Persönl. Infoaustausch (*.pfx;*.p12)|*.pfx;*.p12||"},
        LookupCase{Language::Japanese, kIdsCaptionSuffix, u" 電子署名"},
        LookupCase{Language::Japanese, kIdsDefaultCountryIndex, u"111"},
        LookupCase{Language::Japanese, kIdsDefaultStamp, u"jp\\stamp01.bmp"},
        LookupCase{Language::Japanese, kIdsIdFileFilter,
                   u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12||"},
        LookupCase{Language::Russian, kIdsCaptionSuffix, u"Цифровая подпись"},
        LookupCase{Language::Russian, kIdsDefaultCountryIndex, u"228"},
        LookupCase{Language::Russian, kIdsFirstCountry, u"AC - Остров Вознесения"},
        LookupCase{Language::Russian, kIdsFirstCountry + 228, u"US - Соединенные Штаты"},
        LookupCase{Language::Russian, kIdsLastCountry, u"ZW - Зимбабве"},
        LookupCase{Language::Russian, kIdsLastReason,
                   u"Я согласен с \"указанной\" частью этого документа"},
        LookupCase{Language::Russian, kIdsLastUsage, u"Цифровой Подписи и Шифрования Данных"},
        // Gaps inside the module's blocks, in every language.
        LookupCase{Language::English, 57357, std::nullopt},
        LookupCase{Language::German, 57364, std::nullopt},
        LookupCase{Language::Japanese, 57357, std::nullopt},
        LookupCase{Language::Russian, 57364, std::nullopt},
        // Blocks no language has, and the Russian-only ranges elsewhere.
        LookupCase{Language::English, 0, std::nullopt},
        LookupCase{Language::Russian, 57369 + 32, std::nullopt},
        LookupCase{Language::English, kIdsFirstCountry, std::nullopt},
        LookupCase{Language::German, kIdsFirstReason, std::nullopt},
        LookupCase{Language::Japanese, kIdsFirstUsage, std::nullopt},
        LookupCase{Language::Russian, kIdsLastCountry + 1, std::nullopt}));

TEST(StringLookup, FollowsTheUserInterfaceLanguage) {
    test::Sandbox sandbox;
    test::UseLocale(sandbox, "ru_RU.UTF-8");
    // Without a language argument LoadString works out the current one on each call, so a changed
    // LANG takes effect within the same test.
    EXPECT_EQ(LoadString(kIdsColumnIssuer), u"Эмитент");
    test::UseLocale(sandbox, "de_DE.UTF-8");
    EXPECT_EQ(LoadString(kIdsColumnIssuer), u"Herausgeber");
    // A language the resources lack uses English for every string alike.
    test::UseLocale(sandbox, "pt_BR.UTF-8");
    EXPECT_EQ(LoadString(kIdsColumnIssuer), u"Issuer");
    // Russian has this string, but falling back to English does not reach it.
    EXPECT_EQ(LoadString(kIdsFirstCountry), std::nullopt);
}

}  // namespace
}  // namespace zyld::text
