/*
 * Cuts the text the tool prints for a bundle of certificates into one record per certificate and
 * turns each record into its three details. SplitBundlePrintout walks the lines: a certificate
 * label opens a record, and Take feeds the lines after it to the record opened last. DetailsOf
 * then rebuilds the lines of a single certificate's run and passes them to ParseCertificateText,
 * so that both kinds of run are read by one parser. The records only point into the printout,
 * which must outlive them.
 */
#include "store/bundle_printout.h"

#include "store/details_text.h"

namespace zyld {
namespace {

constexpr std::string_view kCertificateLabel = "d.certificate:";
constexpr std::string_view kIssuerLabel = "issuer: ";
constexpr std::string_view kSubjectLabel = "subject: ";
constexpr std::string_view kNotAfterLabel = "notAfter: ";
// A value the tool dumps starts with "#" right after its "=", which it never prints for text.
constexpr std::string_view kDumpedValue = "= #";

// Views into the printout. An empty field means that its line has not come yet; nameIndent counts
// only once issuer is set.
struct Record {
    std::optional<std::string_view> issuer;
    std::optional<std::string_view> notAfter;
    std::optional<std::string_view> subject;
    std::size_t nameIndent = 0;
};

std::size_t Indent(std::string_view line) {
    std::size_t spaces = 0;
    while (spaces < line.size() && line[spaces] == ' ') ++spaces;
    return spaces;
}

bool IsBlank(std::string_view text) { return Indent(text) == text.size(); }

// A name prints after its label and as many blanks as the label is indented.
std::optional<std::string_view> NameAfter(std::string_view line, std::size_t indent,
                                          std::string_view label) {
    std::string_view rest = line.substr(indent + label.size());
    // At indent 8, the text behind "issuer: " must open with 8 more blanks; they are cut off and
    // the rest is the name.
    if (rest.size() < indent || !IsBlank(rest.substr(0, indent))) return std::nullopt;
    return rest.substr(indent);
}

// Takes one line into the record; false when the line breaks the record's form.
bool Take(Record& record, std::string_view line) {
    const std::size_t indent = Indent(line);
    const std::string_view text = line.substr(indent);
    if (text.starts_with(kIssuerLabel) || text.starts_with(kSubjectLabel)) {
        const bool issuer = text.starts_with(kIssuerLabel);
        auto& field = issuer ? record.issuer : record.subject;
        // The issuer comes first; the subject follows at its indent.
        if (field || (!issuer && (!record.issuer || indent != record.nameIndent))) return false;
        field = NameAfter(line, indent, issuer ? kIssuerLabel : kSubjectLabel);
        record.nameIndent = indent;
        return field.has_value();
    }
    if (text.starts_with(kNotAfterLabel)) {
        // This line stands two columns deeper than the names: with the issuer at 8 it must be at
        // 10.
        if (record.notAfter || !record.issuer || indent != record.nameIndent + 2) return false;
        record.notAfter = text.substr(kNotAfterLabel.size());
    }
    return true;
}

std::optional<CertificateDetails> DetailsOf(const Record& record) {
    // The fields are dereferenced unchecked, so the caller must have found all three set. A name
    // such as "CN = #0C03" yields nothing.
    if (record.issuer->find(kDumpedValue) != std::string_view::npos ||
        record.subject->find(kDumpedValue) != std::string_view::npos) {
        return std::nullopt;
    }
    // The lines a certificate's own run prints, in its order.
    std::string text = "        Issuer: ";
    text.append(*record.issuer);
    text += "\n            Not After : ";
    text.append(*record.notAfter);
    text += "\n        Subject: ";
    text.append(*record.subject);
    text += '\n';
    CertificateDetails details;
    ParseCertificateText(text, details.subject, details.issuer, details.expires);
    return details;
}

}  // namespace

std::optional<std::vector<std::optional<CertificateDetails>>> SplitBundlePrintout(
    std::string_view printout, std::size_t count) {
    std::vector<Record> records;
    while (!printout.empty()) {
        const auto feed = printout.find('\n');
        std::string_view line = printout.substr(0, feed);
        // Without a closing line feed the rest counts as one last line, and the loop ends after
        // it.
        printout = feed == std::string_view::npos ? std::string_view() : printout.substr(feed + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view text = line.substr(Indent(line));
        if (text.starts_with(kCertificateLabel) && IsBlank(text.substr(kCertificateLabel.size()))) {
            records.emplace_back();
        } else if (!records.empty() && !Take(records.back(), line)) {
            return std::nullopt;
        }
    }
    // Entry i stands for certificate i, so a different number of records would pair details with
    // the wrong certificate.
    if (records.size() != count) return std::nullopt;
    std::vector<std::optional<CertificateDetails>> details;
    details.reserve(count);
    for (const Record& record : records) {
        if (!record.issuer || !record.notAfter || !record.subject) return std::nullopt;
        details.push_back(DetailsOf(record));
    }
    return details;
}

}  // namespace zyld
