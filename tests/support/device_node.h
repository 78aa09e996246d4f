#pragma once

// Devices for tests of what the module does with them, made in the test's own folder: a test
// never aims at the system's own /dev, whose nodes a fault of the module could replace.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

namespace zyld::test {

// The character devices of the kinds of /dev/null, /dev/zero and /dev/urandom.
enum class Device { Null = 3, Zero = 5, Random = 9 };

// Makes the device node at the path; false where the system lets only the administrator make
// one.
inline bool MakeDeviceNode(const std::filesystem::path& path, Device device) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, static_cast<unsigned>(device))) == 0;
}

inline constexpr const char* kNoDeviceNodes = "only the administrator may make a device node";

}  // namespace zyld::test
