/*
 * Keeps the English user-visible strings, each under a numeric id, in a compile-time table that
 * EnglishStrings exposes as a span. Besides messages it holds file dialog filters, a date pattern
 * and a relative file path, which are read by code as well as by people. Placeholders such as %s
 * and %d are filled in later, so their number, kind and order must match what the caller passes.
 */
#include <array>

#include "resources/language_data.h"

namespace zyld::resources {
namespace {

// The ids ascend but have gaps at 57357 and 57364, so an entry's position cannot be computed from
// its id: 57358 is at index 13, not 14. In the filter strings each description is followed by a
// bar and its patterns, and two bars end the list; only the description may be reworded freely.
constexpr auto kStrings = std::to_array<StringEntry>({
    {57344, u"ZYL Digital Signature"},
    {57345, u" Digital Signature"},
    {57346,
     u"There was an error while creating Digital ID file name.\n\nMake sure that you don't create "
     u"more than 100 digital ID by using one name."},
    {57347,
     u"Failed to create the Digital ID file (%d).\n\nPlease contact your designated software "
     u"provider for support."},
    {57348, u"Invalid name!  Please try again."},
    {57349, u"This password should match the one you specified for this Digital ID"},
    {57350,
     u"Some directory paths are not correct. \n\nPlease resinstall the software or contact your "
     u"designated provider."},
    {57351, u"Incorrect Password for this Digital ID file.\nPlease try again."},
    {57352, u"There is no file selected."},
    {57353, u"Would you like to remove this Digital ID (%s)?"},
    {57354,
     u"There is a Digital ID with the same name in the Digtial ID store.\n\nDo you want to "
     u"overwrite the old one?"},
    {57355,
     u"Failed to import this Digital ID file. \n\nMake sure that you input the correct password."},
    {57356, u"Please create a new Digital ID."},
    {57358, u"Export a Copy of Your Certificate"},
    {57359, u"I am the author of this document"},
    {57360, u"228"},
    {57361, u"Name"},
    {57362, u"Issuer"},
    {57363, u"Expires"},
    {57365, u"Bitmap Files (*.bmp)|*.bmp||"},
    {57366, u"Personal Information Exchang (*.pfx;*.p12)|*.pfx;*.p12||"},
    {57367, u"Security Certificate *.cer|*.cer||"},
    {57368, u"us\\stamp01.bmp"},
    {57369,
     u"Failed to copy the file to %s.\n\nMake sure that the folder exists, that you may write "
     u"to it and that the disk is not full."},
    {57370,
     u"There is a Digital ID with the same name in the Digital ID store.\n\nSo that each keeps "
     u"its own certificate, this Digital ID has been imported as %s."},
    {57371,
     u"The certificate could not be opened: no program for it was found.\n\nIt is stored at %s."},
    {57372,
     u"This password cannot be used, because it contains a line break or a character that the "
     u"certificate tool cannot receive.\n\nPlease type the password on one line."},
    {57373,
     u"The certificate tool cannot be given %s: the name holds characters that the system's "
     u"code page lacks, and neither the tool's Unicode mode nor a short name can carry it.\n\n"
     u"Please keep digital IDs and the temporary folder (TEMP) in folders whose names use only "
     u"characters of that code page."},
    {57374,
     u"The certificate tool stopped before it had finished: it crashed or ran out of time.\n\n"
     u"The password was not checked. Please try again."},
    {57375, u"M/d/yyyy"},
    {57376, u"%s (expired)"},
    {57377, u"The image file cannot be found or opened."},
    {57378, u"The image file is too large: at most %d MB."},
    {57379, u"The image file is not a Windows bitmap (BMP), or it is damaged."},
    {57380, u"The file %s is not a Digital ID.\n\nPlease choose a Digital ID file (.pfx or .p12)."},
    {57381, u"Digital ID: %s"},
    {57382, u"File: %s"},
    {57383, u"In the store now: %s"},
    {57384, u"Its replacement: %s"},
    {57385, u"Image %d pt from the left and %d pt from the top of the page, size %d%"},
});

}  // namespace

// The span carries the length, 40 entries, which to_array takes from the list itself; there is no
// closing entry to look for.
std::span<const StringEntry> EnglishStrings() { return kStrings; }

}  // namespace zyld::resources
