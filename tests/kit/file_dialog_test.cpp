/*
 * Checks the plain string work behind file dialogs: splitting a filter string into descriptions
 * and patterns, adding a default extension, and wording the message about a text limit.
 */
#include "ui/kit/file_dialog.h"

#include <gtest/gtest.h>

#include "ui/kit/data_exchange.h"

namespace zyld::kit {
namespace {

TEST(FileFilter, ReadsDescriptionAndPatternPairs) {
    EXPECT_EQ(ParseFileFilter(u"Bitmap Files (*.bmp)|*.bmp||"),
              (std::vector<FileFilter>{{u"Bitmap Files (*.bmp)", {u"*.bmp"}}}));
    // Bars separate descriptions from patterns, while semicolons split only the pattern part. The
    // semicolon inside the description must stay.
    EXPECT_EQ(ParseFileFilter(u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12||"),
              (std::vector<FileFilter>{
                  {u"Personal Information Exchang (*.pfx;*.p12)", {u"*.pfx", u"*.p12"}}}));
    EXPECT_EQ(ParseFileFilter(u"Security Certificate *.cer|*.cer||"),
              (std::vector<FileFilter>{{u"Security Certificate *.cer", {u"*.cer"}}}));
    EXPECT_EQ(ParseFileFilter(u"A|*.a|B|*.b||"),
              (std::vector<FileFilter>{{u"A", {u"*.a"}}, {u"B", {u"*.b"}}}));
}

TEST(FileFilter, ToleratesMissingEndAndMissingStrings) {
    EXPECT_EQ(ParseFileFilter(u"A|*.a"), (std::vector<FileFilter>{{u"A", {u"*.a"}}}));
    EXPECT_TRUE(ParseFileFilter(u"").empty());
    // A description with no patterns after it makes no filter, so the list is empty and not half
    // filled.
    EXPECT_TRUE(ParseFileFilter(u"only a description").empty());
}

TEST(FileDialogName, DefaultExtensionOnlyForNamesWithout) {
    EXPECT_EQ(WithDefaultExtension(u"/x/stamp", u".bmp"), u"/x/stamp.bmp");
    // The extension may be given with or without its dot; the name gets exactly one.
    EXPECT_EQ(WithDefaultExtension(u"/x/stamp", u"bmp"), u"/x/stamp.bmp");
    EXPECT_EQ(WithDefaultExtension(u"/x/stamp.png", u".bmp"), u"/x/stamp.png");
    // The dot belongs to the folder, so the name still counts as having no extension, and an empty
    // default adds nothing.
    EXPECT_EQ(WithDefaultExtension(u"/x.d/stamp", u""), u"/x.d/stamp");
    EXPECT_EQ(WithDefaultExtension(u"/x.d/stamp", u"bmp"), u"/x.d/stamp.bmp");
}

TEST(FrameworkStrings, MaxCharsMessageNamesTheLimit) {
    EXPECT_EQ(MaxCharsMessage(32), u"Please enter no more than 32 characters.");
}

}  // namespace
}  // namespace zyld::kit
