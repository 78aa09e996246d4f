#include "platform/secret.h"

#include "platform/text.h"

namespace zyld::platform {
namespace {

bool IsHighSurrogate(WChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The encodings to bytes grow their result as they go, leaving the smaller buffers behind
// unwiped; every encoding maps one character at a time. So the text is taken one character
// (one unit, or a surrogate pair) at a time: the conversion's result then stays within the
// string's inline buffer, which is wiped here.
template <class Encode>
SecretBytes EncodeEachCharacter(WStringView text, Encode encode) {
    SecretBytes out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length =
            IsHighSurrogate(text[i]) && i + 1 < text.size() ? std::size_t{2} : std::size_t{1};
        std::string piece = encode(text.substr(i, length));
        out.append(piece);
        WipeString(piece);
        i += length;
    }
    return out;
}

}  // namespace

SecretText TakeSecret(WString&& text) {
    SecretText secret(text);
    WipeString(text);
    return secret;
}

SecretBytes ToNarrowSecret(WStringView text) {
    return EncodeEachCharacter(text, [](WStringView piece) { return ToNarrow(piece); });
}

SecretBytes ToUtf8Secret(WStringView text) {
    return EncodeEachCharacter(text, [](WStringView piece) { return ToUtf8(piece); });
}

// The decodings make their result in one allocation, so wiping the result wipes every copy.
SecretText FromNarrowSecret(std::string_view bytes) { return TakeSecret(FromNarrow(bytes)); }

SecretText FromUtf8Secret(std::string_view bytes) { return TakeSecret(FromUtf8(bytes)); }

}  // namespace zyld::platform
