/*
 * Builds the store path on a local copy, making each folder as its name is appended, and hands it
 * over once complete.
 */
#include "store/store_folder.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "tool/workspace_names.h"

namespace zyld {

int PrepareStoreFolder(WString& storeFolder) {
    const auto appData = platform::AppDataFolder();
    if (!appData || appData->size() >= platform::kMaxPath) return 0;
    WString folder = *appData;
    // Outer folder first, since the second lies inside it.
    for (const WStringView level : {kMakerFolderName, kStoreFolderName}) {
        platform::AppendSeparator(folder);
        folder += level;
        platform::CreateFolder(folder);
    }
    storeFolder = folder;
    return 1;
}

}  // namespace zyld
