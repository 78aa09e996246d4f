#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "platform/wide_string.h"
#include "resources/string_table.h"

namespace zyld::text {

// A string table as the platform's resources hold it: blocks of 16 entries, id n in block
// n / 16 + 1 at position n % 16. An empty entry is a string that does not exist. Blocks are the
// unit of the language fallback: a language either has a block or not.
class StringBlocks {
public:
    static constexpr std::uint32_t kBlockSize = 16;
    using Block = std::array<WStringView, kBlockSize>;

    explicit StringBlocks(std::span<const resources::StringEntry> entries);

    static std::uint32_t BlockOf(std::uint32_t id) { return id / kBlockSize + 1; }
    static std::uint32_t PositionOf(std::uint32_t id) { return id % kBlockSize; }

    // Nothing when the table has no block of that number.
    const Block* Find(std::uint32_t blockNumber) const;

private:
    std::map<std::uint32_t, Block> m_blocks;
};

// The text of an id in table; when table lacks the id's block, in fallback, as the platform's
// resource loader falls back to its default language. An id missing inside a block the table has
// stays missing. Nothing for an empty entry, and for ids above 16 bits, which name no string.
std::optional<WStringView> FindString(std::uint32_t id, const StringBlocks& table,
                                      const StringBlocks& fallback);

}  // namespace zyld::text
