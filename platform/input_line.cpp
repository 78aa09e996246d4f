/*
 * Builds one line from a caller's byte reader, ending at a line feed, the end of input, a failed
 * read or the byte limit.
 */
#include "platform/input_line.h"

#include "platform/secret.h"

namespace zyld::platform {

InputLine LineFromBytes(std::size_t maxBytes, const std::function<ByteRead(char&)>& readByte) {
    InputLine line;
    char c = 0;
    for (;;) {
        const ByteRead read = readByte(c);
        if (read == ByteRead::Failed) return {InputLine::Status::Failed, {}};
        if (read == ByteRead::End) {
            line.status = line.text.empty() ? InputLine::Status::Ended : InputLine::Status::Read;
            break;
        }
        if (c == '\n') {
            line.status = InputLine::Status::Read;
            break;
        }
        // Tested only after another byte has arrived, so exactly maxBytes bytes followed by a line
        // feed still pass; a carriage return counts towards the limit.
        if (line.text.size() == maxBytes) return {InputLine::Status::TooLong, {}};
        line.text.push_back(c);
    }
    WipeMemory(&c, sizeof c);
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    return line;
}

}  // namespace zyld::platform
