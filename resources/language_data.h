#pragma once

#include <span>

#include "resources/dialog_faces.h"
#include "resources/list_texts.h"
#include "resources/string_table.h"

namespace zyld::resources {

// What each language's folder defines: its string table (en/strings.cpp ...), its dialogs' texts
// and places (dialogs.cpp) and the initial items of its lists (lists.cpp).
std::span<const StringEntry> EnglishStrings();
std::span<const StringEntry> GermanStrings();
std::span<const StringEntry> JapaneseStrings();
std::span<const StringEntry> RussianStrings();

const DialogFaces& EnglishDialogs();
const DialogFaces& GermanDialogs();
const DialogFaces& JapaneseDialogs();
const DialogFaces& RussianDialogs();

const ListTexts& EnglishLists();
const ListTexts& GermanLists();
const ListTexts& JapaneseLists();
const ListTexts& RussianLists();

// One language's resources; a language the resources lack gives English.
struct LanguageData {
    Language language;
    std::span<const StringEntry> (*strings)();
    const DialogFaces& (*dialogs)();
    const ListTexts& (*lists)();
};
const LanguageData& DataOf(Language language);

}  // namespace zyld::resources
