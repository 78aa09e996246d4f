#include "host/list_command.h"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/expiry_time.h"
#include "host/options.h"
#include "host/terminal_text.h"
#include "host/tool_check.h"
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
    "                   \"expiry\": ISO_8601_UTC, \"expired\": BOOLEAN,\n"
    "                   \"file\": ID_PATH, \"certificate\": CERTIFICATE_PATH}\n"
    "                  \"expires\" is the tool's own text, \"expiry\" the same time as\n"
    "                  2036-12-20T21:11:35Z; \"expiry\" and \"expired\" are null when the\n"
    "                  text is no time. Paths are absolute; an empty store gives [].\n";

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
    std::vector<std::vector<TerminalText>> table{{ForTerminal(u"Name"), ForTerminal(u"Issuer"),
                                                  ForTerminal(u"Expires"), ForTerminal(u"File")}};
    for (const DigitalIdRow& row : rows) {
        table.push_back({ForTerminal(row.name), ForTerminal(row.issuer), ForTerminal(row.expires),
                         ForTerminal(RelativeToStore(row.idPath, storeFolder))});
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
            out += line[column].utf8;
            if (column + 1 < line.size()) {
                out += std::string(widths[column] - line[column].columns + 2, ' ');
            }
        }
        std::cout << out << "\n";
    }
}

bool IsHighSurrogate(WChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A JSON string that reaches a terminal harmless: what would steer it, and unpaired
// surrogates (file names that are no valid UTF-8), stand escaped.
std::string JsonString(const WString& value) {
    std::string out = "\"";
    WString plain;  // the units since the last escape, written out as UTF-8 together
    for (std::size_t i = 0; i < value.size(); ++i) {
        const WChar c = value[i];
        if (IsHighSurrogate(c) && i + 1 < value.size() && IsLowSurrogate(value[i + 1])) {
            plain += c;
            plain += value[++i];
            continue;
        }
        const bool escaped =
            c == u'"' || c == u'\\' || SteersTerminal(c) || IsHighSurrogate(c) || IsLowSurrogate(c);
        if (!escaped) {
            plain += c;
            continue;
        }
        out += platform::ToUtf8(plain);
        plain.clear();
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out + platform::ToUtf8(plain) + "\"";
}

// The expiry in ISO 8601 and whether it has passed; both null when the tool's text is no time.
std::string ExpiryMembers(const WString& expires, std::time_t now) {
    const auto time = ParseToolTime(platform::ToUtf8(expires));
    if (!time) return "\"expiry\": null, \"expired\": null";
    return "\"expiry\": \"" + Iso8601(*time) +
           "\", \"expired\": " + (*time <= now ? "true" : "false");
}

void PrintJson(const std::vector<DigitalIdRow>& rows) {
    const std::time_t now = std::time(nullptr);
    std::cout << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DigitalIdRow& row = rows[i];
        std::cout << (i == 0 ? "\n" : ",\n") << "  {\"name\": " << JsonString(row.name)
                  << ", \"issuer\": " << JsonString(row.issuer)
                  << ", \"expires\": " << JsonString(row.expires) << ", "
                  << ExpiryMembers(row.expires, now) << ", \"file\": " << JsonString(row.idPath)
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

    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    try {
        const COpenSsl openSsl;
        // Without a usable tool the IDs are still listed, with empty columns.
        if (openSsl.GetToolProgram().refusal) {
            std::cerr << "zyldsign: " << ToolWorkProblem().value_or("no usable tool")
                      << "; names and expiry cannot be read\n";
        }
        const std::vector<DigitalIdRow> rows = ListDigitalIds(openSsl, *storeFolder);
        if (format == "json") {
            PrintJson(rows);
        } else {
            PrintTable(rows, *storeFolder);
        }
    } catch (const ToolError& failure) {
        std::cerr << "zyldsign: " << ToolWorkProblem().value_or(failure.what()) << "\n";
        return kExitInternal;
    }
    return kExitOk;
}

}  // namespace zyld::host
