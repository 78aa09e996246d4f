/*
 * Groups string entries into blocks so that a lookup can tell a missing block, which sends it to
 * the fallback table, from an empty entry, which ends it.
 */
#include "ui/text/string_blocks.h"

namespace zyld::text {
namespace {

constexpr std::uint32_t kLargestId = 0xFFFF;

}  // namespace

StringBlocks::StringBlocks(std::span<const resources::StringEntry> entries) {
    for (const auto& entry : entries) {
        // The first id of a block creates all 16 entries empty; a repeated id keeps its last text.
        m_blocks[BlockOf(entry.id)][PositionOf(entry.id)] = entry.text;
    }
}

const StringBlocks::Block* StringBlocks::Find(std::uint32_t blockNumber) const {
    const auto found = m_blocks.find(blockNumber);
    return found == m_blocks.end() ? nullptr : &found->second;
}

std::optional<WStringView> FindString(std::uint32_t id, const StringBlocks& table,
                                      const StringBlocks& fallback) {
    if (id > kLargestId) return std::nullopt;
    const std::uint32_t blockNumber = StringBlocks::BlockOf(id);
    const auto* block = table.Find(blockNumber);
    if (block == nullptr) block = fallback.Find(blockNumber);
    if (block == nullptr) return std::nullopt;
    // Id 530 is position 2 of block 34.
    const WStringView text = (*block)[StringBlocks::PositionOf(id)];
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace zyld::text
