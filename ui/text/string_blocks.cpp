#include "ui/text/string_blocks.h"

namespace zyld::text {

StringBlocks::StringBlocks(std::span<const resources::StringEntry> entries) {
    for (const auto& entry : entries)
        m_blocks[BlockOf(entry.id)][PositionOf(entry.id)] = entry.text;
}

const StringBlocks::Block* StringBlocks::Find(std::uint32_t blockNumber) const {
    const auto found = m_blocks.find(blockNumber);
    return found == m_blocks.end() ? nullptr : &found->second;
}

}  // namespace zyld::text
