/*
 * Builds the dialog templates of each language by joining the layout rules written here with the
 * texts and rectangles that the language supplies. One builder function per dialog turns its faces
 * into an array of controls, and a DialogSet keeps those arrays together with the list items and
 * the templates that point into them. DialogsOf builds the sets for all languages on its first
 * call and keeps them in a static map, where FindDialogTemplate looks up language and then id. The
 * returned pointers therefore stay valid while that map lives. The order of entries in a builder
 * is the tab order, so moving a line changes keyboard navigation.
 */
#include "resources/dialog_templates.h"

#include <array>
#include <map>

#include "resources/dialog_faces.h"
#include "resources/language_data.h"
#include "resources/list_texts.h"
#include "resources/resource_ids.h"

namespace zyld::resources {
namespace {

using kit::ControlKind;
using kit::ControlTemplate;
using kit::DialogRect;

// Used for each dialog in each language. A Windows dialog unit is measured from the dialog's font,
// so another face or size here would rescale the rectangles of all languages.
constexpr kit::DialogFont kDialogFont{u"Tahoma", 8};

constexpr std::uint32_t kTab = kit::kTabStop;
constexpr std::uint32_t kEditStyle = kit::kTabStop | kit::kAutoHScroll | kit::kBorder;
// Without an edit field the user can only pick one of the items, so a list with this style needs
// its entry in the set's ListItems.
constexpr std::uint32_t kDropListStyle = kit::kTabStop | kit::kComboDropList | kit::kVerticalScroll;

// The key sizes read the same in every language.
constexpr std::array<WStringView, 2> kKeyAlgorithms{u"1024-bit RSA", u"2048-bit RSA"};

// A control that shows a text of its own (a button, a check box, a label with an id).
ControlTemplate WithText(int id, ControlKind kind, std::uint32_t style, const ControlFace& face) {
    return {id, kind, style, face.text, face.rect};
}

// A control whose text is the user's or the program's (an edit, a list), or that has none.
ControlTemplate WithoutText(int id, ControlKind kind, std::uint32_t style, const DialogRect& rect) {
    // The braces leave the text empty, and iconId keeps its default of 0.
    return {id, kind, style, {}, rect};
}

// Static decoration without an id: a label or a group box.
ControlTemplate Static(ControlKind kind, const ControlFace& face) {
    // Many controls of one dialog share kIdStatic, so the id cannot tell them apart. A label that
    // has to be reached by id is built with WithText instead, as kPlaceHint is.
    return {kIdStatic, kind, kit::kStyleNone, face.text, face.rect};
}

ControlTemplate Picture(const DialogRect& rect) {
    return {kIdStatic, ControlKind::Icon, kit::kStyleNone, {}, rect, kIdiPicture};
}

// A style passed here replaces the default rather than adding to it, so callers repeat kTab, as in
// kTab | kit::kDisabled.
ControlTemplate OkButton(const ControlFace& face, std::uint32_t style = kTab) {
    return WithText(kIdOk, ControlKind::DefaultPushButton, style, face);
}

ControlTemplate CancelButton(const ControlFace& face) {
    return WithText(kIdCancel, ControlKind::PushButton, kTab, face);
}

// Stores the two spans without copying their elements: the arrays passed in must outlive the
// template. A dialog without drop-down items leaves lists empty.
kit::DialogTemplate Dialog(int id, const DialogFrame& frame,
                           std::span<const ControlTemplate> controls,
                           std::span<const kit::ListItems> lists = {}) {
    return {id, frame.caption, frame.width, frame.height, kDialogFont, false, controls, lists};
}

// The application's own window shows in the task bar.
kit::DialogTemplate InTaskBar(kit::DialogTemplate dialog) {
    dialog.showInTaskBar = true;
    return dialog;
}

auto SignatureControls(const SignatureDialogFaces& f) {
    namespace ids = signature_dialog;
    // Each label stands directly before its field, because a Windows dialog manager sends a
    // label's access key to the next control in the order that can take the focus. OK, Cancel and
    // Help come first in the order although the English layout puts them at the bottom.
    return std::to_array<ControlTemplate>({
        OkButton(f.ok),
        CancelButton(f.cancel),
        WithText(ids::kHelp, ControlKind::PushButton, kTab, f.help),
        Picture(f.picture),
        Static(ControlKind::Text, f.intro),
        Static(ControlKind::GroupBox, f.idsGroup),
        Static(ControlKind::Text, f.idsHint),
        WithText(ids::kNew, ControlKind::PushButton, kTab, f.newButton),
        WithText(ids::kDelete, ControlKind::PushButton, kTab, f.deleteButton),
        WithText(ids::kView, ControlKind::PushButton, kTab, f.viewButton),
        WithText(ids::kImport, ControlKind::PushButton, kTab, f.importButton),
        WithText(ids::kExport, ControlKind::PushButton, kTab, f.exportButton),
        WithoutText(
            ids::kIdList, ControlKind::ListView,
            kTab | kit::kReport | kit::kSingleSelection | kit::kShowSelectionAlways | kit::kBorder,
            f.idList),
        Static(ControlKind::Text, f.exportHint),
        Static(ControlKind::GroupBox, f.detailsGroup),
        Static(ControlKind::Text, f.reasonLabel),
        WithoutText(ids::kReason, ControlKind::ComboBox,
                    kTab | kit::kComboEditable | kit::kAutoHScroll | kit::kVerticalScroll,
                    f.reason),
        Static(ControlKind::Text, f.contactLabel),
        WithoutText(ids::kContact, ControlKind::Edit, kEditStyle, f.contact),
        Static(ControlKind::Text, f.locationLabel),
        WithoutText(ids::kLocation, ControlKind::Edit, kEditStyle, f.location),
        Static(ControlKind::GroupBox, f.imageGroup),
        WithText(ids::kVisible, ControlKind::CheckBox, kTab, f.visible),
        WithText(ids::kImageFileLabel, ControlKind::Text, kit::kStyleNone, f.imageFileLabel),
        WithoutText(ids::kImageFile, ControlKind::Edit, kEditStyle, f.imageFile),
        WithText(ids::kBrowse, ControlKind::PushButton, kTab, f.browse),
        WithText(ids::kPlaceHint, ControlKind::Text, kit::kRightAligned, f.placeHint),
        WithText(ids::kImageSizeLabel, ControlKind::Text, kit::kStyleNone, f.imageSizeLabel),
        WithoutText(ids::kImageSize, ControlKind::Slider, kTab | kit::kNoTicks, f.imageSize),
        WithoutText(ids::kPreview, ControlKind::BlackFrame, kit::kStyleNone, f.preview),
    });
}

auto NewIdControls(const NewIdDialogFaces& f) {
    namespace ids = new_id_dialog;
    // Eight pairs of label and field, each pair kept together in the order. OK starts disabled and
    // cannot be pressed until something enables it.
    return std::to_array<ControlTemplate>({
        Picture(f.picture),
        Static(ControlKind::Text, f.intro),
        Static(ControlKind::Text, f.consequence),
        Static(ControlKind::GroupBox, f.detailsGroup),
        Static(ControlKind::Text, f.nameLabel),
        WithoutText(ids::kName, ControlKind::Edit, kEditStyle, f.name),
        Static(ControlKind::Text, f.orgUnitLabel),
        WithoutText(ids::kOrgUnit, ControlKind::Edit, kEditStyle, f.orgUnit),
        Static(ControlKind::Text, f.orgLabel),
        WithoutText(ids::kOrg, ControlKind::Edit, kEditStyle, f.org),
        Static(ControlKind::Text, f.emailLabel),
        WithoutText(ids::kEmail, ControlKind::Edit, kEditStyle, f.email),
        Static(ControlKind::Text, f.passwordLabel),
        WithoutText(ids::kPassword, ControlKind::Edit, kEditStyle | kit::kPassword, f.password),
        Static(ControlKind::Text, f.countryLabel),
        WithoutText(ids::kCountry, ControlKind::ComboBox, kDropListStyle, f.country),
        Static(ControlKind::Text, f.keyAlgorithmLabel),
        WithoutText(ids::kKeyAlgorithm, ControlKind::ComboBox, kDropListStyle, f.keyAlgorithm),
        Static(ControlKind::Text, f.usageLabel),
        WithoutText(ids::kUsage, ControlKind::ComboBox, kDropListStyle, f.usage),
        OkButton(f.ok, kTab | kit::kDisabled),
        CancelButton(f.cancel),
    });
}

auto PasswordPromptControls(const PasswordPromptFaces& f) {
    // The subject has an id and no text from the faces, since what it names differs from one
    // prompt to the next; it stays empty until it is filled in.
    return std::to_array<ControlTemplate>({
        Static(ControlKind::GroupBox, f.group),
        WithoutText(password_dialog::kSubject, ControlKind::Text, kit::kStyleNone, f.subject),
        Static(ControlKind::Text, f.prompt),
        WithoutText(password_dialog::kPassword, ControlKind::Edit, kEditStyle | kit::kPassword,
                    f.password),
        OkButton(f.ok),
        CancelButton(f.cancel),
    });
}

auto SelectExportControls(const SelectExportFaces& f) {
    namespace ids = export_dialog;
    // A ControlTemplate has no checked state, so neither radio button starts out chosen through
    // the template.
    return std::to_array<ControlTemplate>({
        Static(ControlKind::GroupBox, f.group),
        // The two buttons stand next to each other in the order, the hints under them after both,
        // so that the arrow keys go from one button straight to the other.
        WithText(ids::kCertificate, ControlKind::RadioButton, kTab | kit::kGroup, f.certificate),
        WithText(ids::kDigitalId, ControlKind::RadioButton, kTab, f.digitalId),
        Static(ControlKind::Text, f.certificateHint),
        Static(ControlKind::Text, f.digitalIdHint),
        // The group mark ends the radio buttons' group.
        OkButton(f.ok, kTab | kit::kGroup),
        CancelButton(f.cancel),
    });
}

auto ValidNameControls(const ValidNameDialogFaces& f) {
    return std::to_array<ControlTemplate>({
        Static(ControlKind::GroupBox, f.group),
        Static(ControlKind::Text, f.explanation),
        Static(ControlKind::Text, f.nameLabel),
        WithoutText(valid_name_dialog::kName, ControlKind::Edit, kEditStyle, f.name),
        OkButton(f.ok),
        CancelButton(f.cancel),
    });
}

// The five dialogs of one language. The templates point into the control and list arrays beside
// them, so a set stays where it was built.
class DialogSet {
public:
    // The list items are spans too, so the texts behind lists must live as long as the set.
    // kKeyAlgorithms is the one list that does not come from the language.
    DialogSet(const DialogFaces& faces, const ListTexts& lists)
        : m_signature(SignatureControls(faces.signature)),
          m_newId(NewIdControls(faces.newId)),
          m_passwordPrompt(PasswordPromptControls(faces.passwordPrompt)),
          m_selectExport(SelectExportControls(faces.selectExport)),
          m_validName(ValidNameControls(faces.validName)),
          m_signatureLists{{{signature_dialog::kReason, lists.reasons}}},
          m_newIdLists{{{new_id_dialog::kCountry, lists.countries},
                        {new_id_dialog::kKeyAlgorithm, kKeyAlgorithms},
                        {new_id_dialog::kUsage, lists.usages}}},
          m_templates{{
              InTaskBar(
                  Dialog(kIddSignature, faces.signature.frame, m_signature, m_signatureLists)),
              Dialog(kIddNewId, faces.newId.frame, m_newId, m_newIdLists),
              Dialog(kIddPasswordPrompt, faces.passwordPrompt.frame, m_passwordPrompt),
              Dialog(kIddSelectExport, faces.selectExport.frame, m_selectExport),
              Dialog(kIddValidName, faces.validName.frame, m_validName),
          }} {}
    // A copy's templates would still point into the arrays of the set it was copied from. Deleting
    // the copy operations also leaves the class without a move, so a set has to be constructed in
    // its final place.
    DialogSet(const DialogSet&) = delete;
    DialogSet& operator=(const DialogSet&) = delete;

    const kit::DialogTemplate* Find(int dialogId) const {
        for (const auto& dialog : m_templates) {
            if (dialog.id == dialogId) return &dialog;
        }
        return nullptr;
    }

private:
    // The calls inside decltype are never run; they only supply the array type with its length.
    // SignatureControls lists 30 controls, so this member is an array of 30, and a control added
    // there resizes it without a change here.
    decltype(SignatureControls({})) m_signature;
    decltype(NewIdControls({})) m_newId;
    decltype(PasswordPromptControls({})) m_passwordPrompt;
    decltype(SelectExportControls({})) m_selectExport;
    decltype(ValidNameControls({})) m_validName;
    std::array<kit::ListItems, 1> m_signatureLists;
    std::array<kit::ListItems, 3> m_newIdLists;
    // Has to stay below the arrays above: members are initialised in order of declaration, and the
    // templates take spans of those arrays.
    std::array<kit::DialogTemplate, 5> m_templates;
};

const DialogSet& DialogsOf(Language language) {
    // Runs once, on the first call, for all of kLanguages; C++ makes other threads that arrive
    // meanwhile wait until the map is complete.
    static const auto sets = [] {
        std::map<Language, DialogSet> built;
        for (const Language each : kLanguages) {
            // try_emplace constructs the set inside the map's node from these two arguments, which
            // a type that can be neither copied nor moved requires.
            built.try_emplace(each, DataOf(each).dialogs(), DataOf(each).lists());
        }
        // Returning the map at most hands its nodes over and does not relocate the sets in them,
        // so their inner spans remain valid.
        return built;
    }();
    const auto found = sets.find(language);
    // A language outside kLanguages, such as identifier 1036, gets the English set. The at() call
    // finds its key because kLanguages contains English.
    return found != sets.end() ? found->second : sets.at(Language::English);
}

}  // namespace

// Each set holds the same five ids, so whether the result is null depends on dialogId alone, not
// on the language.
const kit::DialogTemplate* FindDialogTemplate(Language language, int dialogId) {
    return DialogsOf(language).Find(dialogId);
}

}  // namespace zyld::resources
