/*
 * Computes SHA-256 and SHA-1 digests of a byte string and writes them as colon-separated
 * hexadecimal. Both digests take the same path: Padded extends the message to whole 64-byte
 * blocks, each block is expanded into a schedule of words, the rounds mix that schedule into a
 * copy of the state, and the copy is added back to the state. Fingerprint then prints the final
 * state. The whole message is copied in memory, and nothing is kept between calls.
 */
#include "host/fingerprint.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zyld::host {
namespace {

// n must be from 1 to 31 in both rotations: with 0 the opposite shift would be by 32, which is
// undefined for a 32-bit value.
std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
std::uint32_t RotateRight(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// The message padded to whole 64-byte blocks: a 1 bit, zeros, and its length in bits.
std::vector<std::uint8_t> Padded(std::string_view message) {
    std::vector<std::uint8_t> bytes(message.begin(), message.end());
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    // The 1 bit is added even when the message already fills its blocks. A 3-byte message grows to
    // 56 bytes and, with the 8 length bytes, to 64; one of 56 bytes has no room left for the
    // length and grows to 128.
    bytes.push_back(0x80);
    while (bytes.size() % 64 != 56) bytes.push_back(0);
    // The length goes in with its highest byte first, the same order in which BigEndianWord reads
    // the blocks.
    for (int shift = 56; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    return bytes;
}

std::uint32_t BigEndianWord(const std::uint8_t* p) {
    // Each byte is widened before its shift, since a plain uint8_t would be promoted to int and a
    // high byte shifted by 24 would reach the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// N is the number of state words: 8 words give 32 bytes and 95 characters, 5 words give 20 bytes
// and 59 characters.
template <std::size_t N>
std::string Fingerprint(const std::array<std::uint32_t, N>& state) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint32_t word : state) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto byte = static_cast<std::uint8_t>(word >> shift);
            if (!text.empty()) text += ':';
            text += kHex[byte >> 4];
            text += kHex[byte & 15];
        }
    }
    return text;
}

// One constant per SHA-256 round, indexed by the round number, so their order matters.
constexpr std::array<std::uint32_t, 64> kSha256Rounds{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

}  // namespace

std::string Sha256Fingerprint(std::string_view der) {
    std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const std::vector<std::uint8_t> bytes = Padded(der);
    // h carries over from block to block, so the blocks must be taken in order.
    for (std::size_t block = 0; block < bytes.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        for (int t = 0; t < 16; ++t) w[t] = BigEndianWord(&bytes[block + 4 * t]);
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 =
                RotateRight(w[t - 15], 7) ^ RotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 =
                RotateRight(w[t - 2], 17) ^ RotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
            // Sums wrap modulo 2^32, as the algorithm requires; the unsigned type makes that well
            // defined.
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        // Copies, not references: h must keep its values until the rounds are done. The eighth
        // working word is called k because h names the state.
        auto [a, b, c, d, e, f, g, k] = h;
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t t1 = k +
                                     (RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25)) +
                                     ((e & f) ^ (~e & g)) + kSha256Rounds[t] + w[t];
            const std::uint32_t t2 = (RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22)) +
                                     ((a & b) ^ (a & c) ^ (b & c));
            // The words move along from the last to the first, so that each is read before it is
            // overwritten; t1 and t2 were taken from the old values above.
            k = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        const std::array<std::uint32_t, 8> add{a, b, c, d, e, f, g, k};
        for (std::size_t i = 0; i < h.size(); ++i) h[i] += add[i];
    }
    return Fingerprint(h);
}

std::string Sha1Fingerprint(std::string_view der) {
    // Five state words instead of eight; padding and block order are the same as for SHA-256.
    std::array<std::uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const std::vector<std::uint8_t> bytes = Padded(der);
    for (std::size_t block = 0; block < bytes.size(); block += 64) {
        std::array<std::uint32_t, 80> w{};
        for (int t = 0; t < 16; ++t) w[t] = BigEndianWord(&bytes[block + 4 * t]);
        for (int t = 16; t < 80; ++t) {
            w[t] = RotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        }
        auto [a, b, c, d, e] = h;
        for (int t = 0; t < 80; ++t) {
            // The mixing function and its constant change every 20 rounds; rounds 20 to 39 and 60
            // to 79 share the function but not the constant.
            std::uint32_t f = 0;
            std::uint32_t k = 0;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            // Computed before the words move along, since it needs the old a and e.
            const std::uint32_t next = RotateLeft(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = RotateLeft(b, 30);
            b = a;
            a = next;
        }
        const std::array<std::uint32_t, 5> add{a, b, c, d, e};
        for (std::size_t i = 0; i < h.size(); ++i) h[i] += add[i];
    }
    return Fingerprint(h);
}

}  // namespace zyld::host
