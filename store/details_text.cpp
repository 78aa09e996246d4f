#include "store/details_text.h"

#include <vector>

#include "store/name_value.h"

namespace zyld {
namespace {

constexpr std::string_view kIssuerMark = "Issuer:";
constexpr std::string_view kExpiryMark = "Not After";
constexpr std::string_view kSubjectMark = "Subject:";

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Length of the escape that starts with the backslash at i: a byte in hexadecimal, one escaped
// character, or a lone backslash at the end.
std::size_t EscapeLength(std::string_view line, std::size_t i) {
    if (i + 2 < line.size() && IsHexDigit(line[i + 1]) && IsHexDigit(line[i + 2])) return 3;
    return i + 1 < line.size() ? 2 : 1;
}

// The tool quotes a value that holds a comma or another special character, and escapes quotes
// and backslashes inside it. A position is structural when it lies outside every quoted value
// and outside every escape: only there do "CN", "," and "=" delimit the line.
class NameLine {
public:
    explicit NameLine(std::string_view line) : m_line(line), m_structural(line.size(), false) {
        bool quoted = false;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\\') {
                i += EscapeLength(line, i);
            } else if (line[i] == '"') {
                quoted = !quoted;
                ++i;
            } else {
                m_structural[i++] = !quoted;
            }
        }
    }

    // First structural occurrence of text at or after from.
    std::size_t Find(std::string_view text, std::size_t from) const {
        for (std::size_t at = m_line.find(text, from); at != std::string_view::npos;
             at = m_line.find(text, at + 1)) {
            if (IsStructural(at, text.size())) return at;
        }
        return std::string_view::npos;
    }

    // First place where type stands as an attribute type: at the start of the names (after the
    // line's label and its colon), or after a ", " or " + " that separates attributes, with
    // nothing but spaces before its "=". Elsewhere the letters belong to a value or another type.
    std::size_t FindAttribute(std::string_view type) const {
        const std::size_t label = m_line.find(':');
        std::size_t names = label == std::string_view::npos ? 0 : label + 1;
        while (names < m_line.size() && m_line[names] == ' ') ++names;
        for (std::size_t at = Find(type, names); at != std::string_view::npos;
             at = Find(type, at + 1)) {
            if (StartsAttribute(at, names) && IsFollowedByEquals(at + type.size())) return at;
        }
        return std::string_view::npos;
    }

private:
    bool StartsAttribute(std::size_t at, std::size_t names) const {
        if (at == names) return true;
        for (const std::string_view separator : {std::string_view(", "), std::string_view(" + ")}) {
            if (at >= names + separator.size() &&
                m_line.substr(at - separator.size(), separator.size()) == separator &&
                IsStructural(at - separator.size(), separator.size())) {
                return true;
            }
        }
        return false;
    }

    bool IsFollowedByEquals(std::size_t at) const {
        while (at < m_line.size() && m_line[at] == ' ') ++at;
        return at < m_line.size() && m_line[at] == '=' && m_structural[at];
    }

    bool IsStructural(std::size_t at, std::size_t length) const {
        for (std::size_t i = at; i < at + length; ++i) {
            if (!m_structural[i]) return false;
        }
        return true;
    }

    std::string_view m_line;
    std::vector<bool> m_structural;
};

// Takes off the tool's quotes and writes each escaped character as a hexadecimal escape, the
// one form DecodeNameValue reads.
std::string Unquote(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] == '"') {
            ++i;
            continue;
        }
        const std::size_t length = value[i] == '\\' ? EscapeLength(value, i) : 1;
        if (length == 2) {
            const auto escaped = static_cast<unsigned char>(value[i + 1]);
            out += '\\';
            out += kHex[escaped >> 4];
            out += kHex[escaped & 0x0F];
        } else {
            out.append(value.substr(i, length));
        }
        i += length;
    }
    return out;
}

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

std::optional<WString> ExpiryValue(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return AnsiToWide(SkipSpaces(line.substr(colon + 1)));
}

void AssignCommonName(std::string_view line, WString& output) {
    if (const auto value = CommonNameValue(line)) output = DecodeNameValue(*value);
}

void ApplyLine(std::string_view line, WString& subject, WString& issuer, WString& expires) {
    if (line.find(kIssuerMark) != std::string_view::npos) {
        AssignCommonName(line, issuer);
    } else if (line.find(kExpiryMark) != std::string_view::npos) {
        if (auto value = ExpiryValue(line)) expires = std::move(*value);
    } else if (line.find(kSubjectMark) != std::string_view::npos) {
        AssignCommonName(line, subject);
    }
}

}  // namespace

std::optional<std::string> CommonNameValue(std::string_view line) {
    const NameLine structure(line);
    const std::size_t name = structure.FindAttribute("CN");
    if (name == std::string_view::npos) return std::nullopt;
    std::size_t end = structure.Find(",", name);
    if (end == std::string_view::npos) end = line.size();
    const std::size_t equals = structure.Find("=", name);
    if (equals == std::string_view::npos || equals >= end) return std::nullopt;
    const std::string_view value = SkipSpaces(line.substr(equals + 1, end - equals - 1));
    return Unquote(value);
}

void ParseCertificateText(std::string_view text, WString& subject, WString& issuer,
                          WString& expires) {
    while (!text.empty()) {
        const auto feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text = feed == std::string_view::npos ? std::string_view{} : text.substr(feed + 1);
        // Read as text: a carriage return before the line feed is no part of the line.
        if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ApplyLine(line, subject, issuer, expires);
    }
}

}  // namespace zyld
