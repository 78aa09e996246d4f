#pragma once

#include <cstddef>
#include <functional>

#include "platform/console.h"

namespace zyld::platform {

// What one read of a single byte of an input gave.
enum class ByteRead { Byte, End, Failed };

// A line made of single-byte reads, so that nothing after its line feed is taken from the input:
// Ended when the input ends before any byte of it, TooLong once maxBytes of it are read, Failed
// when a read fails. A carriage return before the line feed is dropped; the byte read is wiped.
InputLine LineFromBytes(std::size_t maxBytes, const std::function<ByteRead(char&)>& readByte);

}  // namespace zyld::platform
