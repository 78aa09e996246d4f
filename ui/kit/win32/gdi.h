#pragma once

#include <utility>

#include "ui/kit/win32/windows_api.h"

namespace zyld::kit::win32 {

// Owns one GDI or USER handle and releases it once, with the call that handle kind needs.
template <class H, auto Release>
class Owned {
public:
    Owned() = default;
    explicit Owned(H handle) : m_handle(handle) {}
    Owned(Owned&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    H get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset(H handle = nullptr) {
        if (m_handle != nullptr) Release(m_handle);
        m_handle = handle;
    }

private:
    H m_handle = nullptr;
};

inline void DeleteGdiObject(HGDIOBJ object) { ::DeleteObject(object); }
inline void DeleteMemoryDc(HDC dc) { ::DeleteDC(dc); }
inline void DestroyIconHandle(HICON icon) { ::DestroyIcon(icon); }

using OwnedBitmap = Owned<HBITMAP, DeleteGdiObject>;
using OwnedDc = Owned<HDC, DeleteMemoryDc>;
using OwnedIcon = Owned<HICON, DestroyIconHandle>;

// Selects an object into a device context for its lifetime, then puts the previous one back.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (m_previous != nullptr && m_previous != HGDI_ERROR) ::SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A device context's state, saved for the lifetime of this object and then restored.
class SavedDc {
public:
    explicit SavedDc(HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
    ~SavedDc() {
        if (m_saved != 0) ::RestoreDC(m_dc, m_saved);
    }

private:
    HDC m_dc;
    int m_saved;
};

}  // namespace zyld::kit::win32
