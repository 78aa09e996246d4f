#include <array>

#include "resources/language_data.h"

namespace zyld::resources {
namespace {

// The Russian lists come from the string table: reasons 521 to 524, usages 531 to 533 and
// countries 141 to 387 (ru/strings.cpp).
constexpr std::array<WStringView, 1> kFromStringTable{kStringTableMarker};

constexpr ListTexts kLists{kFromStringTable, kFromStringTable, kFromStringTable};

}  // namespace

const ListTexts& RussianLists() { return kLists; }

}  // namespace zyld::resources
