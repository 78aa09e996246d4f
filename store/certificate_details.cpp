#include "store/certificate_details.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/process.h"
#include "store/certificate_bundle.h"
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

// The tool prints a bundle whole: every field of every certificate, the names among them.
std::vector<WString> BundleCommand(const COpenSsl& openSsl, const WString& textPath) {
    return openSsl.ToolCommand({u"cms", u"-cmsout", u"-print", u"-noout", u"-nameopt",
                                kBundleNameOptions, u"-inform", u"DER", u"-out", textPath});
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

std::size_t Processors() { return std::max(1U, std::thread::hardware_concurrency()); }

std::size_t OverlappingRuns() { return std::min(2 * Processors(), kMostOverlappingRuns); }

// A bundle's printout is about six times its certificates' size: bundles of at most this many
// bytes keep it within the bound on what is read of the tool's text. A printout beyond the
// bound fails its bundle, which is then halved.
constexpr std::size_t kMostBundleBytes = kMaxToolTextBytes / 8;
// Fewer certificates than this are not worth a bundle of their own beside another.
constexpr std::size_t kFewestPerBundle = 16;

using Group = std::vector<std::size_t>;  // indices of certificate files

// The plain certificates in bundles: one per processor while each gets enough of them, none
// beyond the byte bound.
std::vector<Group> Bundles(std::span<const CertificateFile> files, const Group& plain) {
    const std::size_t perBundle =
        std::max(kFewestPerBundle, (plain.size() + Processors() - 1) / Processors());
    std::vector<Group> bundles;
    std::size_t bytes = 0;
    for (const std::size_t index : plain) {
        const std::size_t size = files[index].bytes->size();
        if (bundles.empty() || bundles.back().size() >= perBundle ||
            bytes + size > kMostBundleBytes) {
            bundles.emplace_back();
            bytes = 0;
        }
        bundles.back().push_back(index);
        bytes += size;
    }
    return bundles;
}

// What one tool run gives for each certificate of its group: the details, or nothing where the
// certificate needs a run of its own.
using GroupResult = std::optional<std::vector<std::optional<CertificateDetails>>>;

// Runs the requests of the groups, a few at a time; result i belongs to group i. A group whose
// request could not be made, or whose run failed, has no result.
template <class MakeRequest, class ReadResult>
std::vector<GroupResult> RunGroups(const COpenSsl& openSsl, std::size_t count,
                                   MakeRequest&& makeRequest, ReadResult&& readResult) {
    std::vector<GroupResult> results(count);
    const std::size_t overlapping = OverlappingRuns();
    for (std::size_t start = 0; start < count; start += overlapping) {
        const std::size_t end = std::min(count, start + overlapping);
        std::vector<TempFile> texts;
        std::vector<std::size_t> owners;
        std::vector<platform::ChildRequest> requests;
        for (std::size_t i = start; i < end; ++i) {
            auto text = openSsl.MakeTempFile();
            if (!text) continue;
            if (auto request = makeRequest(i, text->path())) {
                requests.push_back(std::move(*request));
                owners.push_back(i);
                texts.push_back(std::move(*text));
            }
        }
        const auto outcomes = platform::RunChildren(requests);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // A run killed at its limit may have left half its output: only a finished run
            // counts.
            if (!platform::IsSuccess(outcomes[k])) continue;
            try {
                results[owners[k]] = readResult(owners[k], texts[k].path());
            } catch (...) {
                // A fault while reading leaves the group without a result.
            }
        }
    }
    return results;
}

// Today's run for each certificate, on its own.
void ReadEach(const COpenSsl& openSsl, std::span<const CertificateFile> files, const Group& alone,
              std::vector<CertificateDetails>& details) {
    RunGroups(
        openSsl, alone.size(),
        [&](std::size_t i, const WString& text) -> std::optional<platform::ChildRequest> {
            const WString& path = files[alone[i]].path;
            if (!CanBeACertificate(path)) return std::nullopt;
            return openSsl.ToolRequest(DetailsCommand(openSsl, text, path), kToolRunLimitMs);
        },
        [&](std::size_t i, const WString& text) -> GroupResult {
            // The details go straight to their row; there is nothing to hand on.
            CertificateDetails& row = details[alone[i]];
            ReadDetailsFile(text, row.subject, row.issuer, row.expires);
            return std::nullopt;
        });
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

std::vector<CertificateFile> ReadCertificateFiles(std::span<const WString> certPaths) {
    std::vector<CertificateFile> files;
    files.reserve(certPaths.size());
    for (const WString& path : certPaths) {
        files.push_back({path, platform::ReadWholeFile(path, kMaxCertificateBytes)});
    }
    return files;
}

std::vector<CertificateDetails> ReadCertificateDetails(const COpenSsl& openSsl,
                                                       std::span<const CertificateFile> files) {
    std::vector<CertificateDetails> details(files.size());
    Group plain;
    Group alone;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].bytes) continue;
        (PlainCertificate(*files[i].bytes) ? plain : alone).push_back(i);
    }
    try {
        std::vector<Group> bundles = Bundles(files, plain);
        while (!bundles.empty()) {
            const std::vector<GroupResult> results = RunGroups(
                openSsl, bundles.size(),
                [&](std::size_t b, const WString& text) -> std::optional<platform::ChildRequest> {
                    std::vector<std::string_view> certificates;
                    for (const std::size_t index : bundles[b]) {
                        certificates.emplace_back(*files[index].bytes);
                    }
                    return openSsl.ToolRequest(
                        BundleCommand(openSsl, text), kToolRunLimitMs,
                        platform::SecretBytes(CertificateBundle(certificates)));
                },
                [&](std::size_t b, const WString& text) -> GroupResult {
                    const auto printout = platform::ReadWholeFile(text, kMaxToolTextBytes);
                    if (!printout) return std::nullopt;
                    return SplitBundlePrintout(*printout, bundles[b].size());
                });
            std::vector<Group> halves;
            for (std::size_t b = 0; b < bundles.size(); ++b) {
                const Group& bundle = bundles[b];
                if (results[b]) {
                    for (std::size_t k = 0; k < bundle.size(); ++k) {
                        if ((*results[b])[k]) {
                            details[bundle[k]] = std::move(*(*results[b])[k]);
                        } else {
                            alone.push_back(bundle[k]);
                        }
                    }
                } else if (bundle.size() == 1) {
                    alone.push_back(bundle.front());
                } else {
                    const auto middle =
                        bundle.begin() + static_cast<std::ptrdiff_t>(bundle.size() / 2);
                    halves.emplace_back(bundle.begin(), middle);
                    halves.emplace_back(middle, bundle.end());
                }
            }
            bundles = std::move(halves);
        }
        std::sort(alone.begin(), alone.end());
        ReadEach(openSsl, files, alone, details);
    } catch (...) {
        // Rows that could not be read stay empty.
    }
    return details;
}

std::vector<CertificateDetails> ReadCertificateDetails(const COpenSsl& openSsl,
                                                       std::span<const WString> certPaths) {
    const std::vector<CertificateFile> files = ReadCertificateFiles(certPaths);
    return ReadCertificateDetails(openSsl, files);
}

}  // namespace zyld
