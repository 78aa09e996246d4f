/*
 * Checks how texts and the visible flag go into the host's settings record and come back out, and
 * that the units and bits around them keep the values the host gave them.
 */
#include "ui/sign/record_fields.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zyld::sign {
namespace {

// A unit nobody wrote reads 0xABAB, and no field has a terminator until one is written, so stray
// padding and a missing NUL both show.
SignatureSettings FilledRecord() {
    SignatureSettings record;
    std::memset(&record, 0xAB, sizeof record);
    return record;
}

TEST(RecordFields, TextsAreCutAtTheFieldWidthAndKeepWhatFollows) {
    SignatureSettings record = FilledRecord();
    WriteField(record.szReason, WString(200, u'r'));
    EXPECT_EQ(ReadField(record.szReason), WString(127, u'r'));
    EXPECT_EQ(record.szReason[127], u'\0');

    WriteField(record.szContact, u"short");
    EXPECT_EQ(ReadField(record.szContact), u"short");
    EXPECT_EQ(record.szContact[6], 0xABAB);  // no padding beyond the terminator
}

TEST(RecordFields, AFieldWithoutTerminatorIsReadToItsWidth) {
    SignatureSettings record = FilledRecord();
    std::fill(std::begin(record.szLocation), std::end(record.szLocation), u'x');
    EXPECT_EQ(ReadField(record.szLocation), WString(128, u'x'));
}

TEST(RecordFields, TheDigitalIdIsPaddedWithZeros) {
    SignatureSettings record = FilledRecord();
    WriteDigitalIdField(record, u"/store/B.pfx");
    EXPECT_EQ(ReadField(record.szDigitalID), u"/store/B.pfx");
    // The path is 12 units long, so the zeros run from its terminator to the end of the 260-unit
    // field.
    for (std::size_t i = 12; i < 260; ++i) ASSERT_EQ(record.szDigitalID[i], u'\0') << i;

    WriteDigitalIdField(record, WString(300, u'p'));
    EXPECT_EQ(ReadField(record.szDigitalID), WString(259, u'p'));
}

TEST(RecordFields, OnlyTheVisibleBitIsTheModules) {
    SignatureSettings record{};
    // Two host bits; setting the module's bit, 0x02000000, must leave both alone.
    record.dwFlags = 0x80000001u;
    SetVisible(record, true);
    EXPECT_EQ(record.dwFlags, 0x82000001u);
    EXPECT_TRUE(IsVisible(record));
    SetVisible(record, false);
    EXPECT_EQ(record.dwFlags, 0x80000001u);
}

}  // namespace
}  // namespace zyld::sign
