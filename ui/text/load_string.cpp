#include "ui/text/load_string.h"

#include <map>

#include "resources/string_table.h"
#include "ui/text/language.h"
#include "ui/text/string_blocks.h"

namespace zyld::text {
namespace {

constexpr std::uint32_t kLargestId = 0xFFFF;

const StringBlocks* BlocksOf(resources::Language language) {
    static const auto tables = [] {
        std::map<resources::Language, StringBlocks> built;
        for (const auto each : resources::kLanguages) {
            built.try_emplace(each, resources::StringTable(each));
        }
        return built;
    }();
    const auto found = tables.find(language);
    return found == tables.end() ? nullptr : &found->second;
}

// The block in the language's table, else in the English one.
const StringBlocks::Block* FindBlock(std::uint32_t blockNumber, resources::Language language) {
    for (const auto each : {language, resources::Language::English}) {
        const StringBlocks* table = BlocksOf(each);
        if (const auto* block = table ? table->Find(blockNumber) : nullptr) return block;
    }
    return nullptr;
}

}  // namespace

std::optional<WString> LoadString(std::uint32_t id) { return LoadString(id, CurrentLanguage()); }

std::optional<WString> LoadString(std::uint32_t id, resources::Language language) {
    if (id > kLargestId) return std::nullopt;
    const auto* block = FindBlock(StringBlocks::BlockOf(id), language);
    if (block == nullptr) return std::nullopt;
    const WStringView text = (*block)[StringBlocks::PositionOf(id)];
    if (text.empty()) return std::nullopt;
    return WString(text);
}

}  // namespace zyld::text
