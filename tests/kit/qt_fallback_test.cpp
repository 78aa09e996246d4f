// A display that answers the module's own check and then refuses Qt's connection: Qt must fall
// back instead of aborting the host, and no window is shown. The display is a stand-in X server
// of this test that accepts the first connection of each round and refuses the next.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/kit/test_dialog.h"
#include "ui/kit/qt/application.h"
#include "ui/kit/qt/qt_backend.h"

namespace zyld::kit::test {
namespace {

bool ReadExactly(int fd, char* buffer, std::size_t length) {
    while (length > 0) {
        const ssize_t got = ::read(fd, buffer, length);
        if (got <= 0) return false;
        buffer += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

std::size_t Padded(std::size_t length) { return (length + 3) / 4 * 4; }

void Put16(std::string& out, std::size_t at, unsigned value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

// The connection setup reply of the X protocol, little-endian: accepted, with a server that has
// no screens (enough for a client that only connects), or refused with a reason.
std::string SetupReply(bool accept) {
    if (accept) {
        std::string reply(40, '\0');
        reply[0] = 1;
        Put16(reply, 2, 11);
        Put16(reply, 6, 8);     // 32 bytes follow
        reply[8 + 8] = '\xFF';  // resource id mask 0x001FFFFF
        reply[8 + 9] = '\xFF';
        reply[8 + 10] = '\x1F';
        Put16(reply, 8 + 18, 0xFFFF);  // maximum request length
        reply[8 + 26] = 32;            // scanline unit and pad
        reply[8 + 27] = 32;
        reply[8 + 28] = 8;  // keycodes
        reply[8 + 29] = static_cast<char>(255);
        return reply;
    }
    const std::string reason = "no more clients";
    std::string reply(8 + Padded(reason.size()), '\0');
    reply[1] = static_cast<char>(reason.size());
    Put16(reply, 2, 11);
    Put16(reply, 6, static_cast<unsigned>(Padded(reason.size()) / 4));
    reply.replace(8, reason.size(), reason);
    return reply;
}

// Listens on the abstract socket that X clients of display :number try first.
class RefusingXServer {
public:
    explicit RefusingXServer(int number) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        m_bound = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                  ::listen(m_listener, 8) == 0;
        if (m_bound) m_thread = std::thread([this] { Serve(); });
    }
    ~RefusingXServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_thread.joinable()) m_thread.join();
    }

    bool Listening() const { return m_bound; }
    int Connections() const { return m_connections; }

private:
    void Serve() {
        for (;;) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            char header[12];
            if (ReadExactly(client, header, sizeof header)) {
                const std::size_t name = Padded(static_cast<unsigned char>(header[6]) |
                                                static_cast<unsigned char>(header[7]) << 8);
                const std::size_t data = Padded(static_cast<unsigned char>(header[8]) |
                                                static_cast<unsigned char>(header[9]) << 8);
                std::vector<char> rest(name + data);
                if (ReadExactly(client, rest.data(), rest.size())) {
                    // The check's connection is accepted, Qt's own one refused.
                    const std::string reply = SetupReply(m_connections++ % 2 == 0);
                    [[maybe_unused]] const ssize_t put =
                        ::write(client, reply.data(), reply.size());
                }
            }
            ::close(client);
        }
    }

    int m_listener = -1;
    bool m_bound = false;
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

TEST(QtStartUp, ADisplayThatRefusesQtFallsBackAndShowsNothing) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const int number = 4000 + static_cast<int>(::getpid() % 1000);
    RefusingXServer server(number);
    ASSERT_TRUE(server.Listening());
    ::setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    Backend* previous = SetBackend(&qt::QtBackend::Instance());
    for (int round = 0; round < 50; ++round) {
        TestDialog dialog;
        ASSERT_EQ(dialog.DoModal(), -1) << "round " << round;
        ASSERT_EQ(QCoreApplication::instance(), nullptr) << "round " << round;
    }
    // Each round asked twice: the check, then Qt.
    EXPECT_EQ(server.Connections(), 100);
    // A display that works later is used: the fallback left nothing behind.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(qt::EnsureApplication());
    SetBackend(previous);
}

}  // namespace
}  // namespace zyld::kit::test

int main(int argc, char** argv) {
    std::string runtime = (std::filesystem::temp_directory_path() / "zyldqt-XXXXXX").string();
    if (::mkdtemp(runtime.data()) != nullptr) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::filesystem::remove_all(runtime);
    return result;
}
