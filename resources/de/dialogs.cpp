/*
 * Holds the German captions and the layout of five dialogs: signing a document, creating a digital
 * ID, asking for a password, choosing what to export and entering a file name. All of it is one
 * constant table, which GermanDialogs hands out by reference, so nothing is built at run time.
 * Each caption stands beside its rectangle, so a longer text and the room it needs are changed
 * together. An "&" marks the next letter as the access key, which has to be unique within a
 * dialog: "Organisations&einheit" uses E because "&Organisation" already has O, and
 * "E-&Mail-Adresse" then has to use M.
 */
#include "resources/language_data.h"

namespace zyld::resources {
namespace {

// Rectangles are left, top, width, height; a frame has only width and height. In the 358 by 330
// signature dialog, Cancel at {301, 309, 50, 14} ends at 351 and 323, a margin of 7 on both sides.
// The other four dialogs keep that margin too, so a resized frame means moving its buttons. The
// heights of reason, country, keyAlgorithm and usage reach over what lies below: country would end
// at 174 + 120 = 294 in a frame 261 high. Do not judge overlaps by these four. Designated
// initializers must follow the order in which the members are declared.
constexpr DialogFaces kDialogs{
    .signature =
        {
            .frame = {u"ZYL Digitale Signatur", 358, 330},
            .ok = {u"OK", {241, 309, 50, 14}},
            .cancel = {u"Abbrechen", {301, 309, 50, 14}},
            .help = {u"&Hilfe", {7, 309, 50, 14}},
            .picture = {7, 7, 20, 20},
            .intro = {u"Mit der Zertifizierung bürgen Sie für den Inhalt des Dokuments, und die "
                      u"Empfänger können prüfen, ob es von Ihnen stammt. Zudem werden unerwünschte "
                      u"Änderungen erkennbar.",
                      {39, 7, 312, 19}},
            .idsGroup = {u"Digitale IDs", {7, 32, 344, 97}},
            .idsHint = {u"Um ein Dokument zu zertifizieren, benötigen Sie eine Digitale ID.",
                        {21, 45, 316, 8}},
            .newButton = {u"&Neu", {21, 61, 50, 14}},
            .deleteButton = {u"&Löschen", {75, 61, 50, 14}},
            .viewButton = {u"&Anzeigen", {130, 61, 50, 14}},
            .importButton = {u"&Importieren", {235, 61, 50, 14}},
            .exportButton = {u"&Exportieren", {289, 61, 50, 14}},
            .idList = {21, 79, 318, 43},
            .exportHint = {u"Wer eine Kopie Ihres Zertifikats besitzt, kann prüfen, ob Sie das "
                           u"Dokument signiert haben (Hinweis: Eine Kopie Ihres Zertifikats "
                           u"erstellen Sie mit der Schaltfläche „Exportieren“).",
                           {7, 136, 163, 35}},
            .detailsGroup = {u"Signaturdetails (optional)", {7, 176, 165, 123}},
            .reasonLabel = {u"&Grund der Signatur:", {14, 196, 123, 8}},
            .reason = {14, 208, 149, 120},
            .contactLabel = {u"&Kontaktinformationen:", {14, 229, 123, 8}},
            .contact = {14, 241, 149, 12},
            .locationLabel = {u"&Ort:", {14, 263, 123, 8}},
            .location = {14, 275, 149, 12},
            .imageGroup = {u"Signaturbild", {177, 136, 174, 163}},
            .visible = {u"&Sichtbar", {184, 151, 78, 10}},
            .imageFileLabel = {u"&Bilddatei:", {184, 169, 78, 8}},
            .imageFile = {184, 179, 103, 12},
            .browse = {u"&Durchsuchen...", {289, 178, 56, 14}},
            .placeHint = {u"Klicken Sie hier, um die Signatur im Dokument zu platzieren:",
                          {184, 213, 56, 44}},
            .imageSizeLabel = {u"Bildgröße:", {184, 267, 54, 8}},
            .imageSize = {181, 279, 60, 15},
            .preview = {246, 204, 100, 90},
        },
    .newId =
        {
            .frame = {u"Digitale Signatur erstellen", 254, 261},
            .picture = {7, 7, 20, 20},
            .intro = {u"Sie erstellen eine selbst signierte ID. Sie sind die einzige "
                      u"Zertifizierungsstelle für diese ID; wer diese Digitale ID überprüfen "
                      u"möchte, muss sich daher direkt an Sie wenden.",
                      {35, 7, 212, 26}},
            .consequence = {u"Daher eignet sich diese Digitale ID möglicherweise nicht für Fälle, "
                            u"in denen eine Bestätigung durch Dritte verlangt wird.",
                            {35, 37, 212, 17}},
            .detailsGroup = {u"Details der Digitalen ID", {7, 60, 240, 173}},
            .nameLabel = {u"&Ihr Name:\n(erforderlich)", {14, 74, 92, 17}},
            .name = {110, 75, 130, 12},
            .orgUnitLabel = {u"Organisations&einheit:\n(optional)", {14, 94, 92, 17}},
            .orgUnit = {110, 95, 130, 12},
            .orgLabel = {u"&Organisation:\n(optional)", {14, 114, 92, 17}},
            .org = {110, 115, 130, 12},
            .emailLabel = {u"E-&Mail-Adresse:\n(optional)", {14, 134, 92, 17}},
            .email = {110, 135, 130, 12},
            .passwordLabel = {u"&Passwort:\n(mindestens 6 Zeichen)", {14, 154, 92, 17}},
            .password = {110, 155, 130, 12},
            .countryLabel = {u"&Land/Region:", {14, 176, 92, 8}},
            .country = {110, 174, 130, 120},
            .keyAlgorithmLabel = {u"&Schlüsselalgorithmus:\n(erforderlich)", {14, 194, 92, 17}},
            .keyAlgorithm = {110, 194, 130, 60},
            .usageLabel = {u"Digitale ID &verwenden für:", {14, 215, 92, 8}},
            .usage = {110, 213, 130, 60},
            .ok = {u"OK", {143, 240, 50, 14}},
            .cancel = {u"Abbrechen", {197, 240, 50, 14}},
        },
    .passwordPrompt =
        {
            .frame = {u"Digitale ID", 166, 90},
            .subject = {15, 19, 136, 8},
            .group = {u"Passwort", {7, 7, 152, 56}},
            .prompt = {u"Bitte bestätigen Sie Ihr Passwort:", {15, 31, 136, 8}},
            .password = {15, 42, 136, 12},
            .ok = {u"OK", {55, 69, 50, 14}},
            .cancel = {u"Abbrechen", {109, 69, 50, 14}},
        },
    .selectExport =
        {
            .frame = {u"Exportieren", 212, 127},
            .group = {u"Exporttyp auswählen", {7, 7, 198, 92}},
            .certificate = {u"Zertifikat exportieren", {15, 20, 182, 10}},
            .certificateHint = {u"Mit dem Zertifikat können andere Personen Ihre Signatur "
                                u"überprüfen.",
                                {27, 32, 170, 17}},
            .digitalId = {u"Digitale ID exportieren", {15, 56, 182, 10}},
            .digitalIdHint = {u"Mit der Digitalen ID lassen sich Dokumente signieren; sie ist "
                              u"meist durch ein Passwort geschützt.",
                              {27, 68, 170, 17}},
            .ok = {u"OK", {101, 106, 50, 14}},
            .cancel = {u"Abbrechen", {155, 106, 50, 14}},
        },
    .validName =
        {
            .frame = {u"Digitale ID", 252, 97},
            .group = {u"Name", {7, 7, 238, 62}},
            .explanation = {u"Der Name eignet sich nicht als Dateiname der Digitalen ID.\nBitte "
                            u"geben Sie einen Dateinamen in ASCII-Zeichen ein.",
                            {15, 19, 222, 25}},
            .nameLabel = {u"&ASCII:", {15, 50, 30, 8}},
            .name = {48, 48, 189, 12},
            .ok = {u"OK", {141, 76, 50, 14}},
            .cancel = {u"Abbrechen", {195, 76, 50, 14}},
        },
};

}  // namespace

// The table has static storage, so the reference and the texts in it stay valid for as long as the
// program runs, and a caller may keep either without copying. It is constant, so several threads
// may read it at once. A member left out of the table still compiles and arrives here with its
// default value, so a new control has to be checked for in this language by hand.
const DialogFaces& GermanDialogs() { return kDialogs; }

}  // namespace zyld::resources
