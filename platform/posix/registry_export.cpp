/*
 * Looks up one value in the text of a registry export. The raw bytes are first decoded to wide
 * text, which the lookup joins into logical lines and reads from top to bottom, as an import would
 * apply them: key lines switch matching on or off, later assignments replace earlier ones, and
 * deletions clear what was found. Only string types carry their text in the result; the others
 * report just their type.
 */
#include "platform/posix/registry_export.h"

#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace zyld::platform::posix {
namespace {

// Folds ASCII letters only; other letters must match exactly in key and value names.
WChar Lower(WChar c) { return (c >= u'A' && c <= u'Z') ? static_cast<WChar>(c + 32) : c; }

bool SameText(WStringView a, WStringView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Dropping a carriage return at the end lets files with CRLF line ends compare like those with LF.
WStringView Trim(WStringView s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The logical lines of the export: a hex value may go on over several lines, each but the
// last ending in a backslash.
std::vector<WString> LogicalLines(WStringView text) {
    std::vector<WString> lines;
    WString current;
    while (!text.empty()) {
        const auto end = text.find(u'\n');
        current += Trim(text.substr(0, end));
        text = end == WStringView::npos ? WStringView{} : text.substr(end + 1);
        if (!current.empty() && current.back() == u'\\' && current.find(u"=hex") != WString::npos) {
            current.pop_back();
            continue;
        }
        lines.push_back(std::move(current));
        current.clear();
    }
    // Keeps a hex value whose last line still ended in a backslash when the text ran out.
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
}

// Reads a quoted string with the export's escapes (\\ and \") starting at s[0] == '"'.
// Sets rest to what follows the closing quote.
std::optional<WString> ReadQuoted(WStringView s, WStringView& rest) {
    if (s.empty() || s.front() != u'"') return std::nullopt;
    WString out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The character after a backslash is taken as it is, so an escaped quote does not end the
        // string. Without a closing quote the result is nullopt and rest stays untouched.
        if (s[i] == u'\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == u'"') {
            rest = s.substr(i + 1);
            return out;
        } else {
            out += s[i];
        }
    }
    return std::nullopt;
}

// Bytes are one or two hex digits between commas or blanks: "1,ff" gives 1 and 255. Empty fields
// add nothing, and any other character or a third digit rejects the whole list.
std::optional<std::vector<std::uint8_t>> ReadHexBytes(WStringView s) {
    std::vector<std::uint8_t> bytes;
    unsigned value = 0;
    int digits = 0;
    for (const WChar c : s) {
        if (c == u',' || c == u' ' || c == u'\t') {
            if (digits > 0) bytes.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
            continue;
        }
        const WChar l = Lower(c);
        unsigned digit = 0;
        if (l >= u'0' && l <= u'9') {
            digit = l - u'0';
        } else if (l >= u'a' && l <= u'f') {
            digit = l - u'a' + 10;
        } else {
            return std::nullopt;
        }
        if (++digits > 2) return std::nullopt;
        value = value * 16 + digit;
    }
    // The last byte has no separator after it to store it.
    if (digits > 0) bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// UTF-16LE bytes of a string type, without the terminator the export carries.
WString Utf16Text(const std::vector<std::uint8_t>& bytes) {
    WString text;
    // The low byte comes first, so 41,00 becomes 0x0041. An odd byte at the end is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<WChar>(bytes[i] | (bytes[i + 1] << 8));
    }
    while (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
}

std::optional<RegistryValue> ParseData(WStringView data) {
    WStringView rest;
    if (auto text = ReadQuoted(data, rest)) return RegistryValue{RegistryType::String, *text};
    if (data.substr(0, 6) == u"dword:") return RegistryValue{RegistryType::Number, {}};
    if (data.substr(0, 3) != u"hex") return std::nullopt;
    WStringView kind;
    const auto colon = data.find(u':');
    if (colon == WStringView::npos) return std::nullopt;
    // For "hex(2):" the colon is at 6, so kind is the three characters "(2)"; for plain "hex:" it
    // is empty.
    kind = data.substr(3, colon - 3);
    // Read before the kind is looked at, so malformed bytes reject the value even where only its
    // type would be returned.
    const auto bytes = ReadHexBytes(data.substr(colon + 1));
    if (!bytes) return std::nullopt;
    if (kind.empty()) return RegistryValue{RegistryType::Binary, {}};
    if (kind == u"(1)") return RegistryValue{RegistryType::String, Utf16Text(*bytes)};
    if (kind == u"(2)") return RegistryValue{RegistryType::ExpandString, Utf16Text(*bytes)};
    if (kind == u"(7)") return RegistryValue{RegistryType::MultiString, {}};
    if (kind == u"(4)" || kind == u"(5)" || kind == u"(b)" || kind == u"(B)") {
        return RegistryValue{RegistryType::Number, {}};
    }
    return RegistryValue{RegistryType::Binary, {}};
}

bool IsHeader(WStringView line) {
    return line == u"Windows Registry Editor Version 5.00" || line == u"REGEDIT4";
}

}  // namespace

WString DecodeExportFile(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        WString text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            // The casts matter where char is signed: a byte from 0x80 up would otherwise be
            // sign-extended and spoil the high half.
            text += static_cast<WChar>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return text;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return FromUtf8(bytes);
}

// keyPath must be the full path with the root's name, as it stands between the brackets. Without a
// known header as the first line that is not empty, nothing is found.
std::optional<RegistryValue> FindExportedValue(WStringView exportText, WStringView keyPath,
                                               WStringView valueName) {
    const std::vector<WString> lines = LogicalLines(exportText);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    if (first == lines.size() || !IsHeader(lines[first])) return std::nullopt;

    std::optional<RegistryValue> found;
    bool inKey = false;
    for (std::size_t i = first + 1; i < lines.size(); ++i) {
        const WStringView line = lines[i];
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const bool deletion = line.size() > 1 && line[1] == u'-';
            // A key line without its closing bracket matches nothing, so the values below it are
            // ignored until the next key line.
            inKey = !deletion && line.back() == u']' &&
                    SameText(Trim(line.substr(1, line.size() - 2)), keyPath);
            if (deletion && SameText(Trim(line.substr(2, line.size() - 3)), keyPath)) {
                // Deleting the key discards what earlier sections gave; a later section for the
                // same key can set the value again.
                found.reset();
            }
            continue;
        }
        if (!inKey) continue;
        WString name;
        WStringView rest;
        // The default value is written as @ and leaves name empty, so an empty valueName finds it.
        if (line.front() == u'@') {
            rest = line.substr(1);
        } else if (auto quoted = ReadQuoted(line, rest)) {
            name = *quoted;
        } else {
            continue;
        }
        rest = Trim(rest);
        if (rest.empty() || rest.front() != u'=' || !SameText(name, valueName)) continue;
        const WStringView data = Trim(rest.substr(1));
        if (data == u"-") {
            found.reset();
        } else if (auto value = ParseData(data)) {
            // The scan goes on, so the last readable assignment wins. Data that cannot be parsed
            // leaves the earlier result in place.
            found = value;
        }
    }
    return found;
}

}  // namespace zyld::platform::posix
