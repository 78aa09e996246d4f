/*
 * Gives a kernel handle one owner, which closes it when destroyed or given another.
 * INVALID_HANDLE_VALUE is stored as null, so that one test covers both ways in which Windows calls
 * report failure. Moving goes through release(), which leaves the source empty.
 */
#pragma once

#include "platform/win32/system.h"

namespace zyld::platform::win32 {

// Owns a kernel handle and closes it once.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(Handle&& other) noexcept : m_handle(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != nullptr; }
    // The caller must close what this returns.
    HANDLE release() {
        HANDLE handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    // Must not be given the handle already held: that one is closed first.
    void reset(HANDLE handle = nullptr) {
        if (m_handle != nullptr) ::CloseHandle(m_handle);
        m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
    // Closes now and reports whether the system took the close.
    bool close() { return ::CloseHandle(release()) != 0; }

private:
    HANDLE m_handle = nullptr;
};

}  // namespace zyld::platform::win32
