/*
 * Reads and writes the settings record as lines of "key = value". ParseSettings zeroes the record,
 * then hands each trimmed line to SetValue, which looks for a text field in the shared table and
 * then tries the four number keys. FormatSettings writes the same keys, using the table again for
 * the texts. A new text field thus needs a table row, while a new number needs a line in both
 * directions.
 */
#include "host/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "host/host_text.h"
#include "platform/text.h"

namespace zyld::host {
namespace {

// The record's text fields by key, so that reading and writing share one table.
struct TextField {
    const char* key;
    // Gives a writable pointer to the field's first character. The lambdas in the table capture
    // nothing, which lets them convert to this plain function pointer.
    ZYLD_WCHAR* (*field)(SignatureSettings&);
    // Counted in characters and including the closing zero.
    std::size_t width;
};

const TextField kTextFields[] = {
    {"digital-id", [](SignatureSettings& r) { return r.szDigitalID; }, ZYLD_PATH_CHARS},
    {"contact", [](SignatureSettings& r) { return r.szContact; }, ZYLD_TEXT_CHARS},
    {"location", [](SignatureSettings& r) { return r.szLocation; }, ZYLD_TEXT_CHARS},
    {"reason", [](SignatureSettings& r) { return r.szReason; }, ZYLD_TEXT_CHARS},
    {"image-file", [](SignatureSettings& r) { return r.szImageFile; }, ZYLD_PATH_CHARS},
};

std::string Trim(const std::string& text) {
    // The carriage return is in the set because getline leaves it at the end of a line that closes
    // with CR LF.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool SetText(ZYLD_WCHAR* field, std::size_t width, const std::string& value) {
    const HostString text = ToHost(platform::FromUtf8(value));
    // Equality is refused too, since the closing zero needs a place: a width of 64 takes at most
    // 63 characters. The test precedes any writing, so a refused value leaves the field as it was.
    if (text.size() >= width) return false;
    // Clears the full width, which supplies the closing zero and removes the tail of a longer
    // value set by an earlier line with the same key.
    std::fill_n(field, width, ZYLD_WCHAR{0});
    std::copy(text.begin(), text.end(), field);
    return true;
}

std::string GetText(const ZYLD_WCHAR* field, std::size_t width) {
    // Bounded by the width, so a field filled to its last character without a zero is not read
    // past its end.
    std::size_t length = 0;
    while (length < width && field[length] != 0) ++length;
    return platform::ToUtf8(FromHost(HostStringView(field, length)));
}

template <class Number>
bool ParseNumber(const std::string& value, Number& number) {
    const char* first = value.data();
    const char* last = first + value.size();
    int base = 10;
    if constexpr (std::is_integral_v<Number>) {
        // from_chars does not accept the prefix itself, so it is stepped over: "0x32" is read as
        // 32 in base 16 and gives 50. A bare "0x" leaves nothing to read and is refused.
        if (value.rfind("0x", 0) == 0 || value.rfind("0X", 0) == 0) {
            first += 2;
            base = 16;
        }
        const auto [end, error] = std::from_chars(first, last, number, base);
        return error == std::errc() && end == last && first != last;
    } else {
        const auto [end, error] = std::from_chars(first, last, number);
        return error == std::errc() && end == last && first != last;
    }
}

bool SetValue(SignatureSettings& record, const std::string& key, const std::string& value) {
    for (const TextField& text : kTextFields) {
        if (key == text.key) return SetText(text.field(record), text.width, value);
    }
    if (key == "flags") return ParseNumber(value, record.dwFlags);
    if (key == "image-size") return ParseNumber(value, record.nImageSize);
    if (key == "image-x") return ParseNumber(value, record.dImageX);
    if (key == "image-y") return ParseNumber(value, record.dImageY);
    return false;
}

std::string Shortest(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // 72.5 stays "72.5". It adds no closing zero; the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

bool ParseSettings(const std::string& text, SignatureSettings& record, std::string& error) {
    // Missing keys rely on this, and an empty text gives an all-zero record. After a failure the
    // record keeps the values of the lines before the bad one.
    std::memset(&record, 0, sizeof record);
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before blank lines and comments are skipped, so the number in an error matches
        // the line in the file.
        ++number;
        const std::string content = Trim(line);
        if (content.empty() || content.front() == '#') continue;
        // Splits at the first '=', so "reason = a=b" keeps "a=b" as its value.
        const auto equals = content.find('=');
        const std::string key = Trim(content.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? std::string() : Trim(content.substr(equals + 1));
        if (equals == std::string::npos || !SetValue(record, key, value)) {
            error = "line " + std::to_string(number) + ": cannot take '" + content +
                    "' (unknown key, bad number or text too long for its field)";
            return false;
        }
    }
    return true;
}

std::string FormatSettings(const SignatureSettings& record) {
    // The table's functions take a record they may change, so a const one has to be copied to be
    // read through them.
    SignatureSettings copy = record;
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%08X", copy.dwFlags);
    std::string text = std::string("flags = ") + flags + "\n" +
                       "image-size = " + std::to_string(copy.nImageSize) + "\n" +
                       "image-x = " + Shortest(copy.dImageX) + "\n" +
                       "image-y = " + Shortest(copy.dImageY) + "\n";
    for (const TextField& field : kTextFields) {
        // An empty field still gets its line; ParseSettings reads "contact = " back as an empty
        // text.
        text += std::string(field.key) + " = " + GetText(field.field(copy), field.width) + "\n";
    }
    return text;
}

}  // namespace zyld::host
