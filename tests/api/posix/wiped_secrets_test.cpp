// No memory that is freed while the exports run holds a password or a key's text: every copy the
// module makes (its own, the tool's input, the conversions on the way, a key it checks) is wiped
// before it goes. Every block this program frees passes the check below, the module's code being
// linked in.
#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/secret.h"
#include "tests/support/sandbox.h"
#include "zyldsign/exports.h"

namespace {

// The passwords, right and wrong, as the host hands them over and as the tool reads them. They
// stand in static storage alone: the test itself never copies them to the heap.
constexpr ZYLD_WCHAR kRight[] = u"wiped-secret-\u00e9-31415";
constexpr ZYLD_WCHAR kWrong[] = u"wiped-wrong-\u00e9-27182";
constexpr char kRightNarrow[] = "wiped-secret-\xc3\xa9-31415";
constexpr char kWrongNarrow[] = "wiped-wrong-\xc3\xa9-27182";
// Short enough to stand in a string's own buffer, where no allocator sees them.
constexpr char16_t kShort[] = u"pw-1414";
constexpr char kShortNarrow[] = "pw-narrow-1732";
// The first line of a key's text, encrypted or not.
constexpr char kKeyText[] = "PRIVATE KEY-----\n";

struct Pattern {
    const void* text;
    std::size_t length;
};

constexpr Pattern kPatterns[] = {
    {kRight, sizeof kRight - sizeof(ZYLD_WCHAR)},
    {kWrong, sizeof kWrong - sizeof(ZYLD_WCHAR)},
    {kRightNarrow, sizeof kRightNarrow - 1},
    {kWrongNarrow, sizeof kWrongNarrow - 1},
    {kShort, sizeof kShort - sizeof(char16_t)},
    {kShortNarrow, sizeof kShortNarrow - 1},
    {kKeyText, sizeof kKeyText - 1},
};

std::atomic<bool> g_watching{false};
std::atomic<int> g_blocksHoldingASecret{0};

void CheckFreed(void* block) {
    if (block == nullptr || !g_watching.load()) return;
    const std::size_t size = ::malloc_usable_size(block);
    for (const Pattern& pattern : kPatterns) {
        if (::memmem(block, size, pattern.text, pattern.length) != nullptr) {
            ++g_blocksHoldingASecret;
        }
    }
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
    CheckFreed(block);
    std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace zyld {
namespace {

TEST(WipedSecrets, NoFreedMemoryHoldsAPasswordOrAKey) {
    test::Sandbox sandbox;
    sandbox.InstallRealTool();
    const std::string idText = (sandbox.root() / "id.pfx").string();
    const std::string certText = (sandbox.root() / "id.cer").string();
    const std::u16string id(idText.begin(), idText.end());
    const std::u16string cert(certText.begin(), certText.end());

    g_blocksHoldingASecret = 0;
    g_watching = true;
    const int32_t created = ZYLDCREATE(id.c_str(), kRight, u"Jane", u"DE", u"", u"", u"", 0, 0);
    const int32_t opened = ZYLDVALIDATE(id.c_str(), kRight);
    const int32_t refused = ZYLDVALIDATE(id.c_str(), kWrong);
    const int32_t exported = ZYLDEXPORT(cert.c_str(), id.c_str(), kRight);
    g_watching = false;

    EXPECT_EQ(created, ZYLDCREATE_OK);
    EXPECT_EQ(opened, ZYLDVALIDATE_OPENS);
    EXPECT_EQ(refused, ZYLDVALIDATE_REFUSED);
    EXPECT_EQ(exported, ZYLDEXPORT_WRITTEN);
    EXPECT_EQ(g_blocksHoldingASecret.load(), 0);
}

// A secret that lives in a block of its own (in a request, an optional, a vector) takes its
// text along when the text is short: the secret wipes its own buffer, moved from or not.
TEST(WipedSecrets, AShortSecretIsWipedWhereItStood) {
    g_blocksHoldingASecret = 0;
    g_watching = true;
    auto* text = new platform::SecretText(kShort);
    auto* bytes = new platform::SecretBytes(kShortNarrow);
    auto* moved = new platform::SecretBytes(std::move(*bytes));
    auto* assigned = new platform::SecretText;
    *assigned = *text;
    delete text;
    delete bytes;
    delete moved;
    delete assigned;
    g_watching = false;
    EXPECT_EQ(g_blocksHoldingASecret.load(), 0);
}

}  // namespace
}  // namespace zyld
