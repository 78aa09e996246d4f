/*
 * Supplies the English captions, control texts and rectangles of the five dialogs as one
 * compile-time constant, which EnglishDialogs hands out by reference. The table in
 * language_data.cpp holds that function's address, and dialog_templates.cpp calls it through the
 * table when it builds the English set. The initialisers name their members and must follow the
 * order of declaration in dialog_faces.h, or the code does not compile. A member left out does
 * compile, but ends up with empty text and a rectangle of zeros, so a new member in the faces
 * needs its entry here too.
 */
#include "resources/language_data.h"

namespace zyld::resources {
namespace {

// Positions count from the dialog's corner, not from the enclosing group box: the hint at 21, 45
// lies inside the group at 7, 32. Each dialog keeps a margin of 7 units beyond Cancel; in the
// signature dialog it ends at 301 + 50 = 351 of 358 across and 309 + 14 = 323 of 330 down. A combo
// box's height includes its dropped list, as in Windows templates, so the country box may run to
// 174 + 120 = 294 in a dialog 261 high. Labels with a line break are 17 high, room for two lines
// of 8.
constexpr DialogFaces kDialogs{
    .signature =
        {
            .frame = {u"ZYL Digital Signature", 358, 330},
            .ok = {u"OK", {241, 309, 50, 14}},
            .cancel = {u"Cancel", {301, 309, 50, 14}},
            .help = {u"&Help", {7, 309, 50, 14}},
            .picture = {7, 7, 20, 20},
            .intro = {u"By certifying a document, you vouch for its contents and enable recipients "
                      u"to verify that the document came from you. It can also add "
                      u"tamper-resistance to detect unwanted changes.",
                      {39, 7, 312, 19}},
            .idsGroup = {u"Digital IDs", {7, 32, 344, 97}},
            .idsHint = {u"In order to certify a document, you need to have a Digital ID. ",
                        {21, 45, 316, 8}},
            .newButton = {u"&New", {21, 61, 50, 14}},
            .deleteButton = {u"&Del", {75, 61, 50, 14}},
            .viewButton = {u"&View", {130, 61, 50, 14}},
            .importButton = {u"&Import", {235, 61, 50, 14}},
            .exportButton = {u"&Export", {289, 61, 50, 14}},
            .idList = {21, 79, 318, 43},
            .exportHint = {u"Anyone who has a copy of your certificate can verify that you have "
                           u"signed the document (Note: you can create a copy of your certificate "
                           u"from the \"Export\" button).",
                           {7, 136, 163, 35}},
            .detailsGroup = {u"Signature Details (Optional)", {7, 176, 165, 123}},
            .reasonLabel = {u"&Reason for Signing:", {14, 196, 123, 8}},
            .reason = {14, 208, 149, 120},
            .contactLabel = {u"Con&tact Information:", {14, 229, 123, 8}},
            .contact = {14, 241, 149, 12},
            .locationLabel = {u"&Location:", {14, 263, 123, 8}},
            .location = {14, 275, 149, 12},
            .imageGroup = {u"Signature Image", {177, 136, 174, 163}},
            .visible = {u"Visi&ble", {184, 151, 78, 10}},
            .imageFileLabel = {u"Image &File Name:", {184, 169, 78, 8}},
            .imageFile = {184, 179, 109, 12},
            .browse = {u"&Browse...", {295, 178, 50, 14}},
            .placeHint = {u"Click here to position your signature on the document:",
                          {191, 217, 49, 40}},
            .imageSizeLabel = {u"Image Size:", {184, 267, 54, 8}},
            .imageSize = {181, 279, 60, 15},
            .preview = {246, 204, 100, 90},
        },
    .newId =
        {
            .frame = {u"Create a Digital Signature", 254, 261},
            .picture = {7, 7, 20, 20},
            .intro = {u"You are about to create a self-signed id.  You will be the only certifying "
                      u"authority for this id, so anyone wishing to validate this digital id must "
                      u"contact you directly.  ",
                      {35, 7, 212, 26}},
            .consequence = {u"As a result, this digital id may not be appropriate for use in "
                            u"situations requiring third party validation",
                            {35, 37, 212, 17}},
            .detailsGroup = {u"Digital ID Details", {7, 60, 240, 173}},
            .nameLabel = {u"&Your Name: \n(Required)", {14, 74, 92, 17}},
            .name = {110, 75, 130, 12},
            .orgUnitLabel = {u"Organizational &Unit:\n(Optional)", {14, 94, 92, 17}},
            .orgUnit = {110, 95, 130, 12},
            .orgLabel = {u"Organization &Name:\n(Optional)", {14, 114, 92, 17}},
            .org = {110, 115, 130, 12},
            .emailLabel = {u"&Email Address:\n(Optional)", {14, 134, 92, 17}},
            .email = {110, 135, 130, 12},
            .passwordLabel = {u"&Password:\n(at least 6 characters)", {14, 154, 92, 17}},
            .password = {110, 155, 130, 12},
            .countryLabel = {u"Country / &Region:", {14, 176, 92, 8}},
            .country = {110, 174, 130, 120},
            .keyAlgorithmLabel = {u"&Key Algorithm:\n(Required)", {14, 194, 92, 17}},
            .keyAlgorithm = {110, 194, 130, 60},
            .usageLabel = {u"Use this &Digital ID for:", {14, 215, 92, 8}},
            .usage = {110, 213, 130, 60},
            .ok = {u"OK", {143, 240, 50, 14}},
            .cancel = {u"Cancel", {197, 240, 50, 14}},
        },
    .passwordPrompt =
        {
            .frame = {u"Digital ID", 166, 90},
            .subject = {15, 19, 136, 8},
            .group = {u"Password", {7, 7, 152, 56}},
            .prompt = {u"Please confirm your password:", {15, 31, 136, 8}},
            .password = {15, 42, 136, 12},
            .ok = {u"OK", {55, 69, 50, 14}},
            .cancel = {u"Cancel", {109, 69, 50, 14}},
        },
    .selectExport =
        {
            .frame = {u"Export", 212, 127},
            .group = {u"Select Export Type", {7, 7, 198, 92}},
            .certificate = {u"Export Certificate", {15, 20, 182, 10}},
            .certificateHint = {u"The certificate can be used by other people to verify your "
                                u"signature.",
                                {27, 32, 170, 17}},
            .digitalId = {u"Export Digital ID", {15, 56, 182, 10}},
            .digitalIdHint = {u"The Digital ID can be used to sign documents, and it is usually "
                              u"password protected.",
                              {27, 68, 170, 17}},
            .ok = {u"OK", {101, 106, 50, 14}},
            .cancel = {u"Cancel", {155, 106, 50, 14}},
        },
    .validName =
        {
            .frame = {u"Digital ID", 252, 97},
            .group = {u"Name", {7, 7, 238, 62}},
            .explanation = {u"The name you entered cannot be used as the Digital ID's file "
                            u"name.\nPlease enter ASCII equivalent name to be used as file name.",
                            {15, 19, 222, 25}},
            .nameLabel = {u"&ASCII:", {15, 50, 30, 8}},
            .name = {48, 48, 189, 12},
            .ok = {u"OK", {141, 76, 50, 14}},
            .cancel = {u"Cancel", {195, 76, 50, 14}},
        },
};

}  // namespace

// The constant has static storage and is initialised at compile time, so the reference is valid at
// any moment of the program, even during the start-up of other static objects. An ampersand in the
// texts marks the next letter as the access key; in the new ID dialog these are Y, U, N, E, P, R,
// K and D, each used once, so a label added there needs another letter. Two dialogs share the
// caption Digital ID, so a dialog must be recognised by its id and not by its caption.
const DialogFaces& EnglishDialogs() { return kDialogs; }

}  // namespace zyld::resources
