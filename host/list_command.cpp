/*
 * Lists the digital IDs of the user's store, as a table for people or as JSON. RunList checks the
 * format, reads the rows through the tool wrapper, adds fingerprints where the output shows them,
 * sorts, and hands the rows to PrintTable or PrintJson. The list itself goes to standard output
 * and messages about the tool to standard error, so that piped JSON stays parsable. ListCommand
 * supplies the command's table, with its help text, options and RunList as the function to run.
 */
#include <algorithm>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "host/command_table.h"
#include "host/expiry_time.h"
#include "host/fingerprint.h"
#include "host/named_id.h"
#include "host/pem_text.h"
#include "host/table_layout.h"
#include "host/terminal_text.h"
#include "host/tool_check.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/work_at_once.h"
#include "store/id_store.h"
#include "tool/open_ssl.h"

namespace zyld::host {
namespace {

// A column is shortened to no fewer columns than its heading takes, nor than this.
constexpr int kLeastColumnWidth = 6;
// Blank columns between two table columns; FitColumns gets the same number, so that the fitted
// widths and the printed rows agree.
constexpr int kColumnGap = 2;

// A row of the list with what the list computes itself.
struct ListedId {
    DigitalIdRow row;
    std::optional<std::string> sha256;  // of the certificate copy, when it is one
    // Filled by SortByName and empty until then.
    WString sortKey;
};

// The separator is appended before comparing so that a sibling folder does not match: with the
// store /a/ids, the path /a/ids2/x is returned whole, while /a/ids/x becomes x.
WString RelativeToStore(const WString& path, const WString& storeFolder) {
    WString prefix = storeFolder;
    platform::AppendSeparator(prefix);
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

// Of the certificate copy as the listing read it.
std::optional<std::string> CertificateFingerprint(const std::optional<std::string>& bytes) {
    // A missing copy and bytes that hold no certificate both end as nullopt, which the table shows
    // as an empty cell and JSON as null.
    const auto der = bytes ? CertificateDer(*bytes) : std::nullopt;
    if (!der) return std::nullopt;
    return Sha256Fingerprint(*der);
}

// Upper and lower case of the Latin letters sort together; the rest by code unit.
WString SortKey(const WString& text) {
    WString key = text;
    for (WChar& c : key) {
        if (c >= u'A' && c <= u'Z') c = static_cast<WChar>(c - u'A' + u'a');
    }
    return key;
}

// By name, then by file.
void SortByName(std::vector<ListedId>& ids) {
    // The keys are made once per row here rather than in each comparison. Names that differ only
    // in Latin case get equal keys and fall to the file path.
    for (ListedId& id : ids) id.sortKey = SortKey(id.row.name);
    std::stable_sort(ids.begin(), ids.end(), [](const ListedId& a, const ListedId& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        return a.row.idPath < b.row.idPath;
    });
}

// The heading is row 0 of the cells, so it is measured and printed like the others. With whole
// set, the fingerprint column is added and no column is shortened.
void PrintTable(const std::vector<ListedId>& ids, const WString& storeFolder, bool whole) {
    std::cout << "Digital IDs in " << Shown(storeFolder) << "\n";
    if (ids.empty()) {
        std::cout << "(none)\n";
        return;
    }
    std::vector<std::vector<WString>> cells{{u"Name", u"Issuer", u"Expires", u"File"}};
    if (whole) cells[0].push_back(u"SHA-256");
    for (const ListedId& id : ids) {
        cells.push_back(
            {id.row.name, id.row.issuer, id.row.expires,
             platform::FromUtf8(TypedFileName(RelativeToStore(id.row.idPath, storeFolder)))});
        // An empty cell stands in for a missing fingerprint, because the loops below index each
        // row by the heading's column count.
        if (whole) cells.back().push_back(platform::FromUtf8(id.sha256.value_or("")));
    }
    const std::size_t columns = cells[0].size();
    std::vector<int> widths(columns, 0);
    std::vector<int> least(columns, 0);
    for (std::size_t column = 0; column < columns; ++column) {
        // "Name" takes four columns and so gets the minimum of 6, while "Expires" takes seven and
        // keeps 7.
        least[column] = std::max(kLeastColumnWidth, ForTerminal(cells[0][column]).columns);
        for (const auto& line : cells) {
            widths[column] = std::max(widths[column], ForTerminal(line[column]).columns);
        }
    }
    // Piped output and --long keep whole rows; a terminal gets rows that fit it.
    const auto terminalWidth = whole ? std::nullopt : platform::OutputTerminalWidth();
    // Without a terminal width the widths stay at the widest cell of each column.
    if (terminalWidth) widths = FitColumns(widths, least, kColumnGap, *terminalWidth);
    for (const auto& line : cells) {
        std::string out;
        for (std::size_t column = 0; column < columns; ++column) {
            // Measured in terminal columns, not bytes, since a UTF-8 letter may take several
            // bytes. The padding below relies on the shown text being no wider than the width
            // passed here; the last column gets no padding, which avoids trailing blanks.
            const TerminalText shown = ForTerminal(line[column], widths[column]);
            out += shown.utf8;
            if (column + 1 < columns) {
                out += std::string(widths[column] - shown.columns + kColumnGap, ' ');
            }
        }
        std::cout << out << "\n";
    }
}

// The expiry in ISO 8601 and whether it has passed; both null when the tool's text is no time.
std::string ExpiryMembers(const WString& expires, std::time_t now) {
    const auto time = ParseToolTime(platform::ToUtf8(expires));
    if (!time) return "\"expiry\": null, \"expired\": null";
    // A certificate whose expiry equals now already counts as expired. The ISO text holds only
    // digits and a few plain signs, so it needs no JsonString.
    return "\"expiry\": \"" + Iso8601(*time) +
           "\", \"expired\": " + (*time <= now ? "true" : "false");
}

void PrintJson(const std::vector<ListedId>& ids) {
    // Taken once, so that all rows are judged against the same moment.
    const std::time_t now = std::time(nullptr);
    // Written at once: a large store's list is thousands of pieces.
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const DigitalIdRow& row = ids[i].row;
        // The comma goes before each object but the first, so none is left hanging after the last.
        out += i == 0 ? "\n" : ",\n";
        out += "  {\"name\": " + JsonString(row.name);
        out += ", \"issuer\": " + JsonString(row.issuer);
        out += ", \"expires\": " + JsonString(row.expires) + ", ";
        out += ExpiryMembers(row.expires, now);
        // The path as stored in the row, unlike the table, which shortens it relative to the store
        // folder.
        out += ", \"file\": " + JsonString(row.idPath);
        out += ", \"certificate\": " + JsonString(row.certPath);
        out += ", \"sha256\": ";
        out += ids[i].sha256 ? "\"" + *ids[i].sha256 + "\"" : "null";
        out += "}";
    }
    // An empty list closes right after the bracket and gives [] on one line.
    out += ids.empty() ? "]\n" : "\n]\n";
    std::cout << out;
}

// The format is checked before the store or the tool is touched, so a wrong option ends as a usage
// error. With JSON, --long changes nothing, as the fingerprint is always included there.
int RunList(const Command& command, const ParsedOptions& parsed) {
    const std::string format = parsed.Value("--format").value_or("table");
    if (format != "table" && format != "json") {
        return UsageError(command, "--format takes table or json");
    }
    const bool whole = parsed.Has("--long");
    const auto storeFolder = UserStore();
    if (!storeFolder) return kExitInternal;
    try {
        // Created inside the try block, so that a ToolError thrown here or while listing becomes a
        // message and kExitInternal.
        const COpenSsl openSsl;
        // Without a usable tool the IDs are still listed, with empty columns.
        if (openSsl.GetToolProgram().refusal) {
            std::cerr << "zyldsign: " << ToolWorkProblem().value_or("no usable tool")
                      << "; names and expiry cannot be read.\n";
        }
        std::vector<ListedId> ids;
        for (DigitalIdRow& row : ListDigitalIds(openSsl, *storeFolder)) {
            ids.push_back({std::move(row), std::nullopt, {}});
        }
        // The short table has no fingerprint column, so the hashing is skipped for it.
        if (format == "json" || whole) {
            // Hashing every certificate is most of a large store's list.
            platform::WorkAtOnce(ids.size(), [&ids](std::size_t i) {
                // Each call writes only the element of its own index and the vector is not resized
                // meanwhile, so the calls need no lock. Sorting moves elements and therefore has
                // to come after this work.
                ids[i].sha256 = CertificateFingerprint(ids[i].row.certificate);
            });
        }
        SortByName(ids);
        if (format == "json") {
            PrintJson(ids);
        } else {
            PrintTable(ids, *storeFolder, whole);
        }
    } catch (const ToolError& failure) {
        std::cerr << "zyldsign: " << ToolWorkProblem().value_or(failure.what()) << ".\n";
        return kExitInternal;
    }
    return kExitOk;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference and
// pointers to it stay valid.
const Command& ListCommand() {
    static const Command command{
        "list",
        "",
        0,
        "list the digital IDs of the user's store (Name, Issuer, Expires, File)",
        "Lists the digital IDs of the user's store, sorted by name: the common name of each\n"
        "certificate's subject (Name) and issuer (Issuer), its expiry (Expires) and the digital\n"
        "ID file, relative to the store folder, as the other commands take it (a name that is\n"
        "no UTF-8 or holds control characters in the shell's $'...' quoting). IDs without a\n"
        "certificate are not listed. At a terminal the widest columns are shortened (ending\n"
        "in …) so that each row fits; piped output keeps whole rows.\n"
        "The JSON form is one array (UTF-8), one object per digital ID:\n"
        "  {\"name\": TEXT, \"issuer\": TEXT, \"expires\": TEXT, \"expiry\": ISO_8601_UTC,\n"
        "   \"expired\": BOOLEAN, \"file\": ID_PATH, \"certificate\": CERTIFICATE_PATH,\n"
        "   \"sha256\": FINGERPRINT}\n"
        "\"expires\" is the tool's own text, \"expiry\" the same time as 2036-12-20T21:11:35Z;\n"
        "\"expiry\" and \"expired\" are null when the text is no time, \"sha256\" when the\n"
        "certificate copy cannot be read. Paths are absolute; an empty store gives [].\n",
        {{"--format", "FORMAT", "table, a table for people (the default), or json"},
         {"--long", "", "show every column whole, and the certificate's SHA-256 fingerprint"}},
        RunList};
    return command;
}

}  // namespace zyld::host
