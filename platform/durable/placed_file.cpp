/*
 * Places a file in two steps, Prepare and then Commit, and lets a prepared file change hands
 * between them without two objects holding its handle.
 */
#include "platform/durable/placed_file.h"

// What prepared files are on every platform; how they wait and land is each platform's own.
namespace zyld::platform {

PreparedFile::PreparedFile(Stage stage, WString target, FileAccess access, std::intptr_t handle,
                           std::optional<OwnedFile> owned, std::string_view pending)
    : m_stage(stage),
      m_target(std::move(target)),
      m_access(access),
      m_handle(handle),
      m_owned(std::move(owned)),
      m_pending(pending) {}

PreparedFile::PreparedFile(PreparedFile&& other) noexcept
    : m_stage(other.m_stage),
      m_target(std::move(other.m_target)),
      m_access(other.m_access),
      m_handle(other.m_handle),
      m_owned(std::move(other.m_owned)),
      m_pending(std::move(other.m_pending)) {
    // Moving from an optional leaves it engaged, so the reset is what makes the source's m_owned
    // empty.
    other.m_handle = -1;
    other.m_owned.reset();
}

PlaceResult PlaceFile(const WString& destination, std::string_view bytes, FileAccess access,
                      Placement placement) {
    // Returned only when Prepare gives no file; it stays Failed unless Prepare sets another
    // reason.
    PlaceResult failure = PlaceResult::Failed;
    auto prepared = PreparedFile::Prepare(destination, bytes, access, failure);
    return prepared ? prepared->Commit(placement) : failure;
}

}  // namespace zyld::platform
