#include "store/certificate_details.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/process.h"
#include "store/details_text.h"
#include "tool/file_limits.h"
#include "tool/temp_file.h"
#include "tool/tool_output.h"

namespace zyld {
namespace {

// The tool writes only the issuer, validity and subject lines, names on one line each with
// non-ASCII bytes as hexadecimal escapes.
std::vector<WString> DetailsCommand(const COpenSsl& openSsl, const WString& textPath,
                                    const WString& certPath) {
    return openSsl.ToolCommand(
        {u"x509", u"-out", textPath, u"-in", certPath, u"-text", u"-nameopt", u"oneline,utf8",
         u"-certopt",
         u"no_header,no_serial,no_sigdump,no_signame,no_extensions,no_version,no_pubkey", u"-noout",
         u"-inform", u"DER"});
}

// The tool would wait on a FIFO and read a device without end: only a regular file of a
// certificate's size is handed to it.
bool CanBeACertificate(const WString& certPath) {
    const auto size = platform::RegularFileSize(certPath);
    return size && *size <= kMaxCertificateBytes;
}

void ReadDetailsFile(const WString& textPath, WString& subject, WString& issuer, WString& expires) {
    const auto text = platform::ReadWholeFile(textPath, kMaxToolTextBytes);
    if (text) ParseCertificateText(*text, subject, issuer, expires);
}

// How many tool runs overlap: two per processor keep every processor busy while runs start and
// end; the cap keeps a long listing on a large machine from starting a crowd of processes.
constexpr std::size_t kMostOverlappingRuns = 32;

std::size_t OverlappingRuns() {
    const std::size_t processors = std::max(1U, std::thread::hardware_concurrency());
    return std::min(2 * processors, kMostOverlappingRuns);
}

void ReadBatch(const COpenSsl& openSsl, std::span<const WString> certPaths,
               std::span<CertificateDetails> details) {
    std::vector<TempFile> texts;
    std::vector<std::size_t> owners;
    std::vector<platform::ChildRequest> requests;
    for (std::size_t i = 0; i < certPaths.size(); ++i) {
        if (!CanBeACertificate(certPaths[i])) continue;
        auto text = openSsl.MakeTempFile();
        if (!text) continue;
        requests.push_back(openSsl.ToolRequest(DetailsCommand(openSsl, text->path(), certPaths[i]),
                                               kToolRunLimitMs));
        owners.push_back(i);
        texts.push_back(std::move(*text));
    }
    const auto outcomes = platform::RunChildren(requests);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (!platform::IsSuccess(outcomes[k])) continue;
        CertificateDetails& row = details[owners[k]];
        try {
            ReadDetailsFile(texts[k].path(), row.subject, row.issuer, row.expires);
        } catch (...) {
            // A fault while reading leaves what this row had found so far.
        }
    }
}

}  // namespace

void ReadCertificateDetails(const COpenSsl& openSsl, const WString& certPath, WString& subject,
                            WString& issuer, WString& expires) {
    try {
        if (!CanBeACertificate(certPath)) return;
        const auto text = openSsl.MakeTempFile();
        if (!text) return;
        // A run killed at its limit may have left half its output: only a finished run counts.
        if (!platform::IsSuccess(platform::RunChild(openSsl.ToolRequest(
                DetailsCommand(openSsl, text->path(), certPath), kToolRunLimitMs)))) {
            return;
        }
        ReadDetailsFile(text->path(), subject, issuer, expires);
    } catch (...) {
        // The outputs keep what was assigned before the fault; the file is removed all the same.
    }
}

std::vector<CertificateDetails> ReadCertificateDetails(const COpenSsl& openSsl,
                                                       std::span<const WString> certPaths) {
    std::vector<CertificateDetails> details(certPaths.size());
    const std::size_t batch = OverlappingRuns();
    for (std::size_t start = 0; start < certPaths.size(); start += batch) {
        const std::size_t count = std::min(batch, certPaths.size() - start);
        try {
            ReadBatch(openSsl, certPaths.subspan(start, count),
                      std::span(details).subspan(start, count));
        } catch (...) {
            // Rows of a batch that could not be run stay empty; the next batch still runs.
        }
    }
    return details;
}

}  // namespace zyld
