#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/wide_string.h"

namespace zyld::platform {

// Memory for secrets (passwords, a key's text): wiped before it is given back, so that no copy
// lingers in freed memory, where a later core file or a reuse of the memory would find it.

// Overwrites the bytes with zeros; never left out as a store that nothing reads.
void WipeMemory(void* data, std::size_t size) noexcept;

// Wipes a string's whole buffer, the room beyond its text included, and empties it.
template <class String>
void WipeString(String& text) noexcept {
    text.resize(text.capacity());
    WipeMemory(text.data(), text.size() * sizeof(typename String::value_type));
    text.clear();
}

// Gives memory back only once it is wiped.
template <class T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* memory, std::size_t count) noexcept {
        WipeMemory(memory, count * sizeof(T));
        std::allocator<T>().deallocate(memory, count);
    }

    template <class U>
    bool operator==(const WipingAllocator<U>&) const noexcept {
        return true;
    }
};

// Text that is wiped wherever it has stood: the allocator wipes what growing leaves behind, and
// the string's own inline buffer, where a short text lives without any allocation, is wiped
// when it goes or is moved from.
template <class Char>
class BasicSecret {
public:
    using String = std::basic_string<Char, std::char_traits<Char>, WipingAllocator<Char>>;
    using View = std::basic_string_view<Char>;

    BasicSecret() = default;
    explicit BasicSecret(View text) : m_text(text.begin(), text.end()) {}
    BasicSecret(const BasicSecret&) = default;
    BasicSecret(BasicSecret&& other) noexcept : m_text(std::move(other.m_text)) {
        WipeString(other.m_text);
    }
    BasicSecret& operator=(const BasicSecret& other) {
        if (this != &other) {
            WipeString(m_text);
            m_text = other.m_text;
        }
        return *this;
    }
    BasicSecret& operator=(BasicSecret&& other) noexcept {
        if (this != &other) {
            WipeString(m_text);
            m_text = std::move(other.m_text);
            WipeString(other.m_text);
        }
        return *this;
    }
    ~BasicSecret() { WipeString(m_text); }

    View view() const noexcept { return m_text; }
    const Char* c_str() const noexcept { return m_text.c_str(); }
    const Char* data() const noexcept { return m_text.data(); }
    std::size_t size() const noexcept { return m_text.size(); }
    bool empty() const noexcept { return m_text.empty(); }
    Char back() const { return m_text.back(); }

    void reserve(std::size_t size) { m_text.reserve(size); }
    void append(View text) { m_text.append(text.begin(), text.end()); }
    void push_back(Char c) { m_text.push_back(c); }
    void pop_back() { m_text.pop_back(); }

    bool operator==(const BasicSecret& other) const noexcept { return view() == other.view(); }

private:
    String m_text;
};

// A password, or any secret text, as the module holds its text: UTF-16.
using SecretText = BasicSecret<WChar>;
// A secret in bytes: a password in the narrow encoding or in UTF-8, a child's standard input.
using SecretBytes = BasicSecret<char>;

// Takes the text into a secret and wipes the string it leaves.
SecretText TakeSecret(WString&& text);

// The conversions of platform/text.h for secrets: every copy they make on the way is wiped.
SecretBytes ToNarrowSecret(WStringView text);
SecretText FromNarrowSecret(std::string_view bytes);
SecretBytes ToUtf8Secret(WStringView text);
SecretText FromUtf8Secret(std::string_view bytes);

}  // namespace zyld::platform
