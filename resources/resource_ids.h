#pragma once

namespace zyld::resources {

// Dialog templates.
inline constexpr int kIddSignature = 102;
inline constexpr int kIddNewId = 129;
inline constexpr int kIddPasswordPrompt = 133;
inline constexpr int kIddSelectExport = 134;
inline constexpr int kIddValidName = 135;

// Icons: the signature dialog's window icon and the picture in the corner of dialogs 102 and 129.
inline constexpr int kIdiWindow = 128;
inline constexpr int kIdiPicture = 132;

// Controls every dialog has; static decoration has no id.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdStatic = -1;

// The signature dialog (102).
namespace signature_dialog {
enum : int {
    kImport = 1003,
    kDelete = 1004,
    kView = 1005,
    kExport = 1006,
    kLocation = 1007,
    kNew = 1011,
    kReason = 1013,
    kContact = 1014,
    kIdList = 1017,
    kPreview = 1020,
    kVisible = 1022,
    kHelp = 1032,
    kBrowse = 1034,
    kImageFile = 1035,
    kImageSize = 1036,
    kImageFileLabel = 1037,
    kPlaceHint = 1038,
    kImageSizeLabel = 1039,
};
}  // namespace signature_dialog

// The new digital ID dialog (129).
namespace new_id_dialog {
enum : int {
    kName = 1004,
    kOrgUnit = 1005,
    kEmail = 1006,
    kPassword = 1009,
    kOrg = 1011,
    kCountry = 1012,
    kKeyAlgorithm = 1014,
    kUsage = 1015,
};
}  // namespace new_id_dialog

// The password prompt (133).
namespace password_dialog {
enum : int {
    kPassword = 1015,
    kSubject = 1016,
};
}  // namespace password_dialog

// The export type dialog (134).
namespace export_dialog {
enum : int {
    kCertificate = 1025,
    kDigitalId = 1026,
};
}  // namespace export_dialog

// The ASCII file name dialog (135).
namespace valid_name_dialog {
enum : int {
    kName = 1031,
};
}  // namespace valid_name_dialog

}  // namespace zyld::resources
