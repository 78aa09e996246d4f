/*
 * Turns a filter string and the caller's arguments into a request, has the current backend ask for
 * a file, and completes the answer with the default extension. DoModal hands over the request as
 * it stands, so title, name and folder must be set before it. The chosen path is stored only on
 * success; a cancelled run leaves that of an earlier one.
 */
#include "ui/kit/file_dialog.h"

#include <optional>

#include "platform/paths.h"
#include "ui/kit/backend.h"
#include "ui/kit/control_state.h"

namespace zyld::kit {
namespace {

std::vector<WString> SplitPatterns(WStringView patterns) {
    std::vector<WString> split;
    while (!patterns.empty()) {
        const std::size_t end = patterns.find(u';');
        const WStringView one = patterns.substr(0, end);
        // Empty pieces are skipped: "*.pfx;;*.p12" gives two patterns, and ";" alone gives none,
        // which makes ParseFileFilter drop the pair.
        if (!one.empty()) split.emplace_back(one);
        if (end == WStringView::npos) break;
        patterns.remove_prefix(end + 1);
    }
    return split;
}

// The part after the last separator (either kind where the platform takes two).
WStringView BaseName(WStringView path) {
    std::size_t start = path.size();
    while (start > 0 && !platform::IsPathSeparator(path[start - 1])) --start;
    return path.substr(start);
}

}  // namespace

std::vector<FileFilter> ParseFileFilter(WStringView filter) {
    std::vector<WString> parts;
    while (!filter.empty()) {
        const std::size_t bar = filter.find(u'|');
        parts.emplace_back(filter.substr(0, bar));
        if (bar == WStringView::npos) break;
        filter.remove_prefix(bar + 1);
    }
    std::vector<FileFilter> filters;
    // Only complete pairs are read: "A|*.a||" splits into "A", "*.a" and one empty part, and that
    // odd part ends the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;  // the empty pair that ends the list
        std::vector<WString> patterns = SplitPatterns(parts[i + 1]);
        if (!patterns.empty()) filters.push_back({parts[i], std::move(patterns)});
    }
    return filters;
}

WString WithDefaultExtension(WStringView path, WStringView defaultExtension) {
    if (!defaultExtension.empty() && defaultExtension.front() == u'.') {
        defaultExtension.remove_prefix(1);
    }
    const WStringView name = BaseName(path);
    // The dot is sought in the name alone, so "dir.d/key" still gets the extension, while "key."
    // counts as having one.
    if (defaultExtension.empty() || name.empty() || name.find(u'.') != WStringView::npos) {
        return WString(path);
    }
    return WString(path) + u"." + WString(defaultExtension);
}

FileDialog::FileDialog(bool open, WStringView defaultExtension, WStringView initialName,
                       std::uint32_t flags, WStringView filter) {
    m_request.open = open;
    m_request.defaultExtension = WString(defaultExtension);
    m_request.initialName = WString(initialName);
    m_request.flags = flags;
    m_request.filters = ParseFileFilter(filter);
}

int FileDialog::DoModal() {
    Backend* backend = CurrentBackend();
    const std::optional<WString> chosen =
        backend != nullptr ? backend->ChooseFile(m_request) : std::nullopt;
    // No backend, no choice and an empty path all end as a cancel.
    if (!chosen || chosen->empty()) return kIdCancel;
    m_path = WithDefaultExtension(*chosen, m_request.defaultExtension);
    return kIdOk;
}

WString FileDialog::GetFileName() const { return WString(BaseName(m_path)); }

}  // namespace zyld::kit
