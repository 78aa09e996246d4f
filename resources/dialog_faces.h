#pragma once

#include "platform/wide_string.h"
#include "resources/dialog_template.h"

namespace zyld::resources {

// What one language gives each dialog: its caption and size, and for each control its text and
// rectangle in dialog units (a rectangle alone where the control shows no text of its own). The
// controls' ids, kinds, styles and tab order are the same in every language and are added by
// dialog_templates.cpp. Members are in tab order.

struct DialogFrame {
    WStringView caption;
    int width;
    int height;
};

struct ControlFace {
    WStringView text;
    kit::DialogRect rect;
};

// Dialog 102, the signature dialog.
struct SignatureDialogFaces {
    DialogFrame frame;
    ControlFace ok;
    ControlFace cancel;
    ControlFace help;
    kit::DialogRect picture;
    ControlFace intro;
    ControlFace idsGroup;
    ControlFace idsHint;
    ControlFace newButton;
    ControlFace deleteButton;
    ControlFace viewButton;
    ControlFace importButton;
    ControlFace exportButton;
    kit::DialogRect idList;
    ControlFace exportHint;
    ControlFace detailsGroup;
    ControlFace reasonLabel;
    kit::DialogRect reason;
    ControlFace contactLabel;
    kit::DialogRect contact;
    ControlFace locationLabel;
    kit::DialogRect location;
    ControlFace imageGroup;
    ControlFace visible;
    ControlFace imageFileLabel;
    kit::DialogRect imageFile;
    ControlFace browse;
    ControlFace placeHint;
    ControlFace imageSizeLabel;
    kit::DialogRect imageSize;
    kit::DialogRect preview;
};

// Dialog 129, a new digital ID.
struct NewIdDialogFaces {
    DialogFrame frame;
    kit::DialogRect picture;
    ControlFace intro;
    ControlFace consequence;
    ControlFace detailsGroup;
    ControlFace nameLabel;
    kit::DialogRect name;
    ControlFace orgUnitLabel;
    kit::DialogRect orgUnit;
    ControlFace orgLabel;
    kit::DialogRect org;
    ControlFace emailLabel;
    kit::DialogRect email;
    ControlFace passwordLabel;
    kit::DialogRect password;
    ControlFace countryLabel;
    kit::DialogRect country;
    ControlFace keyAlgorithmLabel;
    kit::DialogRect keyAlgorithm;
    ControlFace usageLabel;
    kit::DialogRect usage;
    ControlFace ok;
    ControlFace cancel;
};

// Dialog 133, the password prompt.
struct PasswordPromptFaces {
    DialogFrame frame;
    kit::DialogRect subject;  // names the digital ID or file the password is for
    ControlFace group;
    ControlFace prompt;
    kit::DialogRect password;
    ControlFace ok;
    ControlFace cancel;
};

// Dialog 134, the export type.
struct SelectExportFaces {
    DialogFrame frame;
    ControlFace group;
    ControlFace certificate;
    ControlFace certificateHint;
    ControlFace digitalId;
    ControlFace digitalIdHint;
    ControlFace ok;
    ControlFace cancel;
};

// Dialog 135, an ASCII file name for a digital ID.
struct ValidNameDialogFaces {
    DialogFrame frame;
    ControlFace group;
    ControlFace explanation;
    ControlFace nameLabel;
    kit::DialogRect name;
    ControlFace ok;
    ControlFace cancel;
};

struct DialogFaces {
    SignatureDialogFaces signature;
    NewIdDialogFaces newId;
    PasswordPromptFaces passwordPrompt;
    SelectExportFaces selectExport;
    ValidNameDialogFaces validName;
};

}  // namespace zyld::resources
