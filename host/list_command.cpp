#include "host/list_command.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/options.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "store/id_store.h"
#include "tool/open_ssl.h"

namespace zyld::host {
namespace {

const char* kListHelp =
    "usage: zyldsign list [--format table|json]\n"
    "Lists the digital IDs of the user's store as the signature dialog's list shows them, in\n"
    "its order: the common name of each certificate's subject (Name) and issuer (Issuer), its\n"
    "expiry (Expires) and the digital ID file. IDs without a certificate are not listed.\n"
    "  --format table  a table for people (the default), files relative to the store folder\n"
    "  --format json   one JSON array (UTF-8), one object per digital ID in list order:\n"
    "                  {\"name\": TEXT, \"issuer\": TEXT, \"expires\": TEXT,\n"
    "                   \"file\": ID_PATH, \"certificate\": CERTIFICATE_PATH}\n"
    "                  all five members strings, paths absolute; an empty store gives [].\n";

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Code points of a UTF-16 text; an unpaired surrogate stands for itself.
std::vector<char32_t> CodePoints(const WString& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        points.push_back(c);
    }
    return points;
}

WString FromCodePoints(const std::vector<char32_t>& points) {
    WString text;
    for (char32_t c : points) {
        if (c >= 0x10000) {
            c -= 0x10000;
            text += static_cast<WChar>(0xD800 + (c >> 10));
            text += static_cast<WChar>(0xDC00 + (c & 0x3FF));
        } else {
            text += static_cast<WChar>(c);
        }
    }
    return text;
}

// Columns a character takes at a terminal: none for combining marks, two for wide East Asian
// characters, one for the rest.
int ColumnsOf(char32_t c) {
    if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F)) return 0;
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
                      (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
                      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

// A cell of the table: control characters of a name must not steer the terminal.
struct Cell {
    std::string text;
    int columns = 0;
};

Cell MakeCell(const WString& value) {
    std::vector<char32_t> points = CodePoints(value);
    Cell cell;
    for (char32_t& c : points) {
        if (IsControl(c)) c = 0xFFFD;
        cell.columns += ColumnsOf(c);
    }
    cell.text = platform::ToUtf8(FromCodePoints(points));
    return cell;
}

WString RelativeToStore(const WString& path, const WString& storeFolder) {
    WString prefix = storeFolder;
    platform::AppendSeparator(prefix);
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

void PrintTable(const std::vector<DigitalIdRow>& rows, const WString& storeFolder) {
    std::cout << "Digital IDs in " << platform::ToUtf8(storeFolder) << "\n";
    if (rows.empty()) {
        std::cout << "(none)\n";
        return;
    }
    std::vector<std::vector<Cell>> table{
        {MakeCell(u"Name"), MakeCell(u"Issuer"), MakeCell(u"Expires"), MakeCell(u"File")}};
    for (const DigitalIdRow& row : rows) {
        table.push_back({MakeCell(row.name), MakeCell(row.issuer), MakeCell(row.expires),
                         MakeCell(RelativeToStore(row.idPath, storeFolder))});
    }
    std::vector<int> widths(4, 0);
    for (const auto& line : table) {
        for (std::size_t column = 0; column < line.size(); ++column) {
            widths[column] = std::max(widths[column], line[column].columns);
        }
    }
    for (const auto& line : table) {
        std::string out;
        for (std::size_t column = 0; column < line.size(); ++column) {
            out += line[column].text;
            if (column + 1 < line.size()) {
                out += std::string(widths[column] - line[column].columns + 2, ' ');
            }
        }
        std::cout << out << "\n";
    }
}

std::string JsonString(const WString& value) {
    std::string out = "\"";
    for (const char32_t c : CodePoints(value)) {
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (IsControl(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += platform::ToUtf8(FromCodePoints({c}));
        }
    }
    return out + "\"";
}

void PrintJson(const std::vector<DigitalIdRow>& rows) {
    std::cout << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DigitalIdRow& row = rows[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"name\": " << JsonString(row.name)
                  << ", \"issuer\": " << JsonString(row.issuer)
                  << ", \"expires\": " << JsonString(row.expires)
                  << ", \"file\": " << JsonString(row.idPath)
                  << ", \"certificate\": " << JsonString(row.certPath) << "}";
    }
    std::cout << (rows.empty() ? "]\n" : "\n]\n");
}

}  // namespace

int RunList(const Arguments& args) {
    const ParsedOptions parsed = ParseOptions(args, {"--format"}, {"--help"});
    if (parsed.Has("--help")) {
        std::cout << kListHelp;
        return kExitOk;
    }
    const std::string format = parsed.Value("--format").value_or("table");
    std::string error = parsed.error;
    if (error.empty() && !parsed.positionals.empty()) error = "list takes no file arguments";
    if (error.empty() && format != "table" && format != "json") {
        error = "--format is table or json";
    }
    if (!error.empty()) {
        std::cerr << "zyldsign: " << error << "\n" << kListHelp;
        return kExitUsage;
    }

    WString storeFolder;
    if (PrepareStoreFolder(storeFolder) == 0) {
        std::cerr << "zyldsign: the user's application-data folder cannot be found (is HOME "
                     "set?)\n";
        return kExitInternal;
    }
    try {
        const COpenSsl openSsl;
        const std::vector<DigitalIdRow> rows = ListDigitalIds(openSsl, storeFolder);
        if (format == "json") {
            PrintJson(rows);
        } else {
            PrintTable(rows, storeFolder);
        }
    } catch (const ToolError& failure) {
        std::cerr << "zyldsign: the certificate tool cannot be prepared: " << failure.what()
                  << "\n";
        return kExitInternal;
    }
    return kExitOk;
}

}  // namespace zyld::host
