/*
 * Finds the host's installation folder in the registry. GetInstallFolder tries two values in turn
 * through ReadInstallValue, which reads the text with ReadRegistryString and accepts only an
 * absolute folder.
 */
#include "tool/install_folder.h"

#include "platform/paths.h"
#include "tool/workspace_names.h"

namespace zyld {

WString InstallKeyPath() {
    return u"Software\\" + WString(kMakerFolderName) + u"\\" + WString(kProductName);
}

bool GetInstallFolder(WString& folder, std::size_t count) {
    return ReadInstallValue(folder, count, u"ProgramPath32") ||
           ReadInstallValue(folder, count, u"ProgramPath");
}

// On false, folder may still hold a rejected text, such as a relative path.
bool ReadInstallValue(WString& folder, std::size_t count, WStringView valueName) {
    if (!ReadRegistryString(platform::RegistryRoot::LocalMachine, InstallKeyPath(), valueName,
                            folder, count) ||
        folder.empty()) {
        return false;
    }
    // A relative folder would be taken from wherever the tool happens to run.
    if (!platform::IsAbsolutePath(folder)) return false;
    if (!platform::EndsWithSeparator(folder)) {
        // Room for separator and terminator: with count 260, a text of 258 characters grows to
        // 259.
        if (folder.size() + 2 <= count) {
            folder += platform::kPathSeparator;
        } else {
            folder.back() = platform::kPathSeparator;
        }
    }
    return true;
}

bool ReadRegistryString(platform::RegistryRoot root, WStringView keyPath, WStringView valueName,
                        WString& text, std::size_t count) {
    // With a count of 0, count - 1 would wrap around and lift the limit.
    if (count == 0) return false;
    const auto value = platform::ReadRegistryValue(root, keyPath, valueName);
    if (!value || (value->type != platform::RegistryType::String &&
                   value->type != platform::RegistryType::ExpandString)) {
        return false;
    }
    text = value->text.substr(0, count - 1);
    return true;
}

}  // namespace zyld
