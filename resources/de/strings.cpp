/*
 * Holds the German messages, titles, column headings and file filters as one table of numbers and
 * texts. GermanStrings hands it out as a span, which carries its length, so an entry can be added
 * without a count to update. Some entries are read by code rather than by people, such as the date
 * pattern 57375 and the bitmap path 57368, and are not to be translated like wording.
 */
#include <array>

#include "resources/language_data.h"

namespace zyld::resources {
namespace {

// Numbers ascend but have gaps at 57357 and 57364, so a number less 57344 is not an index: 57358
// is at index 13, not 14. Texts with %s or %d are patterns still to be filled in; a new wording
// must keep the kind and order of these marks, as in 57385, where the distance from the left comes
// before that from the top. In the filters 57365 to 57367, "|" parts the label from its pattern,
// ";" parts two patterns, and "||" ends the list.
constexpr auto kStrings = std::to_array<StringEntry>({
    {57344, u"ZYL Digitale Signatur"},
    {57345, u" Digitale Signatur"},
    {57346,
     u"Beim Erstellen des Dateinamens der Digitalen ID ist ein Fehler aufgetreten.\n\nStellen Sie "
     u"sicher, dass nicht mehr als 100 digitale IDs mit Ihrem Namen erstellt wurden."},
    {57347,
     u"Erstellen der Digitalen ID fehlgeschlagen (%d).\n\nBitte kontaktieren Sie den Support."},
    {57348, u"Ungültiger Name! Bitte erneut versuchen."},
    {57349, u"Dieses Passwort muss mit dem für die Digitale ID angegebenen übereinstimmen."},
    {57350,
     u"Einige Verzeichnispfade sind nicht korrekt. \n\nBitte installieren Sie die Software neu "
     u"oder kontaktieren Sie den Support."},
    {57351, u"Falsches Passwort für diese Digitale ID.\nBitte erneut versuchen."},
    {57352, u"Es wurde keine Datei ausgewählt."},
    {57353, u"Möchten Sie diese Digitale ID (%s) entfernen?"},
    {57354, u"Es gibt bereits eine Digitale ID dieses Namens.\n\nMöchten Sie diese überschreiben?"},
    {57355,
     u"Import der Digitalen ID fehlgeschlagen. \n\nStellen Sie sicher, dass das Passwort korrekt "
     u"ist."},
    {57356, u"Bitte erstellen Sie eine neue Digitale ID."},
    {57358, u"Export einer Kopie Ihres Zertifikates"},
    {57359, u"Ich bin der Autor dieses Dokumentes."},
    {57360, u"228"},
    {57361, u"Name"},
    {57362, u"Herausgeber"},
    {57363, u"Ablauf"},
    {57365, u"Bitmap-Dateien (*.bmp)|*.bmp||"},
    {57366, u"Persönl. Infoaustausch (*.pfx;*.p12)|*.pfx;*.p12||"},
    {57367, u"Sicherheitszertifikat *.cer|*.cer||"},
    {57368, u"us\\stamp01.bmp"},
    {57369,
     u"Die Datei konnte nicht nach %s kopiert werden.\n\nStellen Sie sicher, dass der Ordner "
     u"existiert, dass Sie darin schreiben dürfen und dass der Datenträger nicht voll ist."},
    {57370,
     u"Es gibt bereits eine Digitale ID dieses Namens.\n\nDamit jede ihr eigenes Zertifikat "
     u"behält, wurde diese Digitale ID als %s importiert."},
    {57371,
     u"Das Zertifikat konnte nicht geöffnet werden: Es wurde kein Programm dafür gefunden.\n\n"
     u"Es liegt unter %s."},
    {57372,
     u"Dieses Passwort kann nicht verwendet werden, weil es einen Zeilenumbruch oder ein Zeichen "
     u"enthält, das das Zertifikatsprogramm nicht empfangen kann.\n\nBitte geben Sie das "
     u"Passwort in einer Zeile ein."},
    {57373,
     u"Dem Zertifikatsprogramm kann %s nicht übergeben werden: Der Name enthält Zeichen, die "
     u"der Codepage des Systems fehlen, und weder der Unicode-Modus des Programms noch ein "
     u"kurzer Name kann ihn übermitteln.\n\nBitte legen Sie digitale IDs und den temporären "
     u"Ordner (TEMP) in Ordnern ab, deren Namen nur Zeichen dieser Codepage enthalten."},
    {57374,
     u"Das Zertifikatsprogramm wurde beendet, bevor es fertig war: Es ist abgestürzt oder hat "
     u"zu lange gebraucht.\n\nDas Passwort wurde nicht geprüft. Bitte versuchen Sie es erneut."},
    {57375, u"dd.MM.yyyy"},
    {57376, u"%s (abgelaufen)"},
    {57377, u"Die Bilddatei wurde nicht gefunden oder kann nicht geöffnet werden."},
    {57378, u"Die Bilddatei ist zu groß: höchstens %d MB."},
    {57379, u"Die Bilddatei ist keine Windows-Bitmap (BMP) oder sie ist beschädigt."},
    {57380,
     u"Die Datei %s ist keine Digitale ID.\n\nBitte wählen Sie eine Datei mit einer Digitalen ID "
     u"(.pfx oder .p12)."},
    {57381, u"Digitale ID: %s"},
    {57382, u"Datei: %s"},
    {57383, u"Bisher im Speicher: %s"},
    {57384, u"Wird ersetzt durch: %s"},
    {57385, u"Bild %d pt vom linken und %d pt vom oberen Seitenrand, Größe %d %"},
});

}  // namespace

// Copies nothing: the span points into kStrings, which has static storage, so it stays valid while
// the program runs.
std::span<const StringEntry> GermanStrings() { return kStrings; }

}  // namespace zyld::resources
