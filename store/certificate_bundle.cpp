/*
 * Recognizes a file that is one DER certificate, packs several certificates into one PKCS#7 file,
 * and splits the tool's printout of such a file into details per certificate. PlainCertificate
 * descends through the nested elements with FirstElement and Elements, looking at tags and
 * lengths. CertificateBundle builds from the inside out, because a DER header states the length of
 * the content behind it. SplitBundlePrintout collects lines into Records, which DetailsOf replays
 * as one certificate's text for ParseCertificateText. PlainCertificate's result and the Records
 * point into the caller's bytes, which must outlive them.
 */
#include "store/certificate_bundle.h"

#include <cstdint>
#include <vector>

#include "store/details_text.h"

namespace zyld {
namespace {

constexpr unsigned char kInteger = 0x02;
constexpr unsigned char kBitString = 0x03;
constexpr unsigned char kUtcTime = 0x17;
constexpr unsigned char kGeneralizedTime = 0x18;
constexpr unsigned char kSequence = 0x30;
constexpr unsigned char kContextZero = 0xA0;
constexpr unsigned char kContextOne = 0xA1;
constexpr unsigned char kContextTwo = 0xA2;
constexpr unsigned char kContextThree = 0xA3;
// Lengths of up to four bytes: more than any certificate the module reads.
constexpr unsigned kMostLengthBytes = 4;

// The tag, header and content length of the element that starts the bytes, when it is there
// whole in definite-length form.
struct Element {
    unsigned char tag = 0;
    std::size_t size = 0;  // header and content
};

// A first length byte below 0x80 is the length itself; otherwise its low seven bits count the
// length bytes that follow, highest first. The bytes 30 82 01 0A give two length bytes, a length
// of 266 and a size of 270 with the four header bytes.
std::optional<Element> FirstElement(std::string_view bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes[1]);
    std::size_t header = 2;
    std::uint64_t length = first;
    if (first & 0x80) {
        const unsigned count = first & 0x7F;
        // A count of zero marks the indefinite form, which states no length. The size check comes
        // before the loop, which reads the length bytes without checking again.
        if (count == 0 || count > kMostLengthBytes || bytes.size() < 2 + count) return std::nullopt;
        length = 0;
        for (unsigned i = 0; i < count; ++i) {
            length = (length << 8) | static_cast<unsigned char>(bytes[2 + i]);
        }
        header += count;
    }
    // The header is known to be whole here, so the subtraction cannot wrap. The test also bounds
    // the length by the size of the input, so the cast below loses nothing.
    if (length > bytes.size() - header) return std::nullopt;
    return Element{static_cast<unsigned char>(bytes[0]), header + static_cast<std::size_t>(length)};
}

// Reads the length byte unchecked: only for bytes that FirstElement has accepted.
std::size_t HeaderSize(std::string_view bytes) {
    const auto first = static_cast<unsigned char>(bytes[1]);
    return first & 0x80 ? 2 + (first & 0x7F) : 2;
}

std::string_view Content(std::string_view element) { return element.substr(HeaderSize(element)); }

struct Part {
    unsigned char tag;
    std::string_view bytes;  // header and content
};

// The elements that fill the bytes exactly, each whole.
std::optional<std::vector<Part>> Elements(std::string_view bytes) {
    // Empty input gives an empty list, not a failure; callers check the number of parts
    // themselves.
    std::vector<Part> parts;
    while (!bytes.empty()) {
        const auto element = FirstElement(bytes);
        if (!element) return std::nullopt;
        parts.push_back({element->tag, bytes.substr(0, element->size)});
        // An element takes at least its two header bytes, so each round shortens the input and the
        // loop ends.
        bytes.remove_prefix(element->size);
    }
    return parts;
}

void AppendElement(std::string& out, unsigned char tag, std::string_view content) {
    out += static_cast<char>(tag);
    const std::size_t length = content.size();
    if (length < 0x80) {
        out += static_cast<char>(length);
    } else {
        // DER wants the fewest length bytes that hold the value: 300 bytes of content (0x012C)
        // need two, written as 82 01 2C.
        unsigned count = 0;
        for (std::size_t rest = length; rest != 0; rest >>= 8) ++count;
        out += static_cast<char>(0x80 | count);
        for (unsigned i = count; i-- > 0;) out += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    out.append(content);
}

std::string Wrapped(unsigned char tag, std::string_view content) {
    std::string out;
    AppendElement(out, tag, content);
    return out;
}

// 1.2.840.113549.1.7.2 (signed data) and 1.2.840.113549.1.7.1 (data).
const std::string_view kSignedDataType("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x02", 11);
const std::string_view kDataType("\x06\x09\x2A\x86\x48\x86\xF7\x0D\x01\x07\x01", 11);
const std::string_view kVersionOne("\x02\x01\x01", 3);
// The explicit size matters: without it the text would end at the zero byte and the set would lose
// its length.
const std::string_view kEmptySet("\x31\x00", 2);

constexpr std::string_view kCertificateLabel = "d.certificate:";
constexpr std::string_view kIssuerLabel = "issuer: ";
constexpr std::string_view kSubjectLabel = "subject: ";
constexpr std::string_view kNotAfterLabel = "notAfter: ";
// A value the tool dumps starts with "#" right after its "=", which it never prints for text.
constexpr std::string_view kDumpedValue = "= #";

// Filled by Take in the order of the printout; DetailsOf needs the first three fields set.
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
    // The blanks repeat the label's indent; a line too short to hold them breaks the form.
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
        // Accepted once, after the issuer and two columns deeper: 10 when the names stand at 8.
        if (record.notAfter || !record.issuer || indent != record.nameIndent + 2) return false;
        record.notAfter = text.substr(kNotAfterLabel.size());
    }
    // Lines with other labels pass without effect, since the bundle's printout carries every field
    // of a certificate.
    return true;
}

std::optional<CertificateDetails> DetailsOf(const Record& record) {
    // A dumped value costs only this certificate its entry; the other records of the bundle keep
    // theirs.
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

std::optional<std::string_view> PlainCertificate(std::string_view bytes) {
    const auto outer = FirstElement(bytes);
    // Bytes left over behind the outer element rule the file out, as they would spoil the set it
    // is later appended to.
    if (!outer || outer->tag != kSequence || outer->size != bytes.size()) return std::nullopt;
    const auto parts = Elements(bytes.substr(HeaderSize(bytes)));
    if (!parts || parts->size() != 3 || (*parts)[0].tag != kSequence ||
        (*parts)[1].tag != kSequence || (*parts)[2].tag != kBitString) {
        return std::nullopt;
    }
    // The signed part: an optional version, the serial number, the signature's algorithm, the
    // issuer, the validity (two times), the subject, the public key and optional extras.
    const auto fields = Elements(Content((*parts)[0].bytes));
    if (!fields) return std::nullopt;
    // The version is the one field that may be missing in front, so the serial number is at 0 or
    // 1.
    std::size_t at = !fields->empty() && fields->front().tag == kContextZero ? 1 : 0;
    for (const unsigned char tag :
         {kInteger, kSequence, kSequence, kSequence, kSequence, kSequence}) {
        if (at >= fields->size() || (*fields)[at].tag != tag) return std::nullopt;
        ++at;
    }
    // The loop stopped just past the public key, so three back is the validity: with a version
    // present, at is 7 and the validity is field 4.
    const auto times = Elements(Content((*fields)[at - 3].bytes));
    if (!times || times->size() != 2) return std::nullopt;
    for (const Part& time : *times) {
        if (time.tag != kUtcTime && time.tag != kGeneralizedTime) return std::nullopt;
    }
    // None of the extras need be there; a field with another tag means that this is no
    // certificate.
    for (; at < fields->size(); ++at) {
        const unsigned char tag = (*fields)[at].tag;
        if (tag != kContextOne && tag != kContextTwo && tag != kContextThree) return std::nullopt;
    }
    return bytes;
}

// The certificates must be whole elements, since they are joined as they are. Their order is kept,
// for SplitBundlePrintout matches records to certificates by position.
std::string CertificateBundle(std::span<const std::string_view> certificates) {
    std::string set;
    for (const std::string_view certificate : certificates) set.append(certificate);
    std::string signedData;
    signedData.append(kVersionOne);
    signedData.append(kEmptySet);  // no digest algorithms
    AppendElement(signedData, kSequence, kDataType);
    // The context tag stands in place of the set's own tag, so the certificates follow its header
    // directly.
    AppendElement(signedData, kContextZero, set);
    signedData.append(kEmptySet);  // no signers
    std::string contentInfo(kSignedDataType);
    // Here the context tag goes around the signed data, which keeps its own sequence header
    // inside.
    AppendElement(contentInfo, kContextZero, Wrapped(kSequence, signedData));
    return Wrapped(kSequence, contentInfo);
}

// Nothing as a whole result makes the caller halve the bundle; an empty entry sends just that
// certificate to its own run.
std::optional<std::vector<std::optional<CertificateDetails>>> SplitBundlePrintout(
    std::string_view printout, std::size_t count) {
    std::vector<Record> records;
    while (!printout.empty()) {
        const auto feed = printout.find('\n');
        std::string_view line = printout.substr(0, feed);
        printout = feed == std::string_view::npos ? std::string_view() : printout.substr(feed + 1);
        // The carriage return must go before the lines are matched, or it would end up in the
        // names and the expiry.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view text = line.substr(Indent(line));
        // Only a label alone on its line opens a record; lines before the first one are skipped.
        if (text.starts_with(kCertificateLabel) && IsBlank(text.substr(kCertificateLabel.size()))) {
            records.emplace_back();
        } else if (!records.empty() && !Take(records.back(), line)) {
            return std::nullopt;
        }
    }
    if (records.size() != count) return std::nullopt;
    std::vector<std::optional<CertificateDetails>> details;
    details.reserve(count);
    for (const Record& record : records) {
        // Checked for each record before DetailsOf, which dereferences the fields. One incomplete
        // record fails the whole printout.
        if (!record.issuer || !record.notAfter || !record.subject) return std::nullopt;
        details.push_back(DetailsOf(record));
    }
    return details;
}

}  // namespace zyld
