/*
 * Builds the character-limit message by replacing the two characters of %1 with the count in
 * decimal digits.
 */
#include "ui/kit/framework_strings.h"

#include <string>

namespace zyld::kit {

WString MaxCharsMessage(int maxChars) {
    WString text = u"Please enter no more than %1 characters.";
    const std::string count = std::to_string(maxChars);
    text.replace(text.find(u"%1"), 2, WString(count.begin(), count.end()));
    return text;
}

}  // namespace zyld::kit
