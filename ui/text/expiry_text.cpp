/*
 * Turns the tool's expiry text into the date the list shows. ExpiryAsShown lets ParseToolTime
 * split and check the text and build a UTC moment, converts that to a local date and writes it by
 * a pattern from the string table. When the text cannot be parsed or the local date cannot be had,
 * the text comes back unchanged. Expiry is decided on the exact moment, not on the date shown, so
 * a certificate can be marked as expired while its last day is still running.
 */
#include "ui/text/expiry_text.h"

#include <array>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/local_time.h"
#include "ui/text/resource_lookup.h"
#include "ui/text/string_ids.h"

namespace zyld::text {
namespace {

// "Dec 22 01:31:28 2036 GMT": month, day, time, year and zone, split at blanks.
std::vector<std::string> Words(WStringView text) {
    std::vector<std::string> words;
    std::string word;
    for (const char16_t c : text) {
        // One character above 0x7E discards all words, so ParseToolTime rejects the text; it also
        // keeps the cast to char below lossless.
        if (c > 0x7E) return {};
        if (c == u' ') {
            // Blanks in a row add no empty word: "Dec  2" still gives "Dec" and "2".
            if (!word.empty()) words.push_back(std::exchange(word, {}));
        } else {
            word += static_cast<char>(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

std::optional<int> Number(const std::string& digits, std::size_t minDigits, std::size_t maxDigits) {
    // The upper limit also keeps value from overflowing, as callers ask for four digits at most.
    if (digits.size() < minDigits || digits.size() > maxDigits) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The date pattern's letters as the platform's short dates use them: d and dd the day, M and MM
// the month, yyyy the year.
WString FormatDate(WStringView pattern, const platform::LocalDate& date) {
    WString shown;
    for (std::size_t i = 0; i < pattern.size();) {
        const char16_t letter = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
        // Letters other than d, M and y, and separators, give -1 and are copied as they stand.
        const int value = letter == u'd'   ? date.day
                          : letter == u'M' ? date.month
                          : letter == u'y' ? date.year
                                           : -1;
        if (value < 0) {
            shown.append(pattern.substr(i, run));
        } else {
            std::string digits = std::to_string(value);
            // The run length is a minimum width: month 3 is "03" under MM and "3" under M, while
            // 12 stays "12" under both.
            if (digits.size() < run) digits.insert(0, run - digits.size(), '0');
            shown.append(digits.begin(), digits.end());
        }
        i += run;
    }
    return shown;
}

WString WithArgument(const WString& pattern, const WString& argument) {
    const std::size_t at = pattern.find(u"%s");
    // A pattern without a place for the argument is dropped, so the date itself is never lost.
    if (at == WString::npos) return argument;
    return WString(pattern).replace(at, 2, argument);
}

}  // namespace

std::optional<std::time_t> ParseToolTime(WStringView text) {
    const std::vector<std::string> words = Words(text);
    // The zone has to be GMT because the moment below is computed as UTC without any offset.
    if (words.size() != 5 || words[4] != "GMT") return std::nullopt;
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    unsigned month = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (words[0] == kMonths[i]) month = static_cast<unsigned>(i + 1);
    }
    const std::string& clock = words[2];
    const std::string seconds = clock.size() >= 8 ? clock.substr(6, 2) : std::string();
    // True for a plain "01:31:28" and for "01:31:28.5", false for "01:31:28." with nothing behind
    // the point. What follows the point is not examined and does not enter the result.
    const bool fraction = clock.size() == 8 || (clock.size() > 9 && clock[8] == '.');
    const std::optional<int> day = Number(words[1], 1, 2);
    const std::optional<int> hour = Number(clock.substr(0, 2), 2, 2);
    const std::optional<int> minute =
        Number(clock.size() > 5 ? clock.substr(3, 2) : std::string(), 2, 2);
    const std::optional<int> second = Number(seconds, 2, 2);
    const std::optional<int> year = Number(words[3], 4, 4);
    // The order matters: clock[2] and clock[5] are read only after minute and second were found,
    // which takes a clock text of at least eight characters. A second of 60 is let through for
    // leap seconds, so 23:59:60 becomes midnight of the next day.
    if (month == 0 || !day || !hour || !minute || !second || !year || !fraction ||
        clock[2] != ':' || clock[5] != ':' || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *second > 60) {
        return std::nullopt;
    }
    namespace chrono = std::chrono;
    const chrono::sys_days date =
        chrono::year(*year) / chrono::month(month) / chrono::day(static_cast<unsigned>(*day));
    const chrono::sys_seconds moment =
        date + chrono::hours(*hour) + chrono::minutes(*minute) + chrono::seconds(*second);
    return static_cast<std::time_t>(moment.time_since_epoch().count());
}

WString ExpiryAsShown(WStringView toolText, std::time_t now) {
    const std::optional<std::time_t> expiry = ParseToolTime(toolText);
    const std::optional<platform::LocalDate> date =
        expiry ? platform::LocalDateOf(*expiry) : std::nullopt;
    if (!date) return WString(toolText);
    const WString shown =
        FormatDate(LoadString(kIdsShortDate).value_or(WString(u"yyyy-MM-dd")), *date);
    // An expiry equal to now already counts as expired.
    if (*expiry > now) return shown;
    return WithArgument(LoadString(kIdsExpiredDate).value_or(WString(u"%s")), shown);
}

}  // namespace zyld::text
