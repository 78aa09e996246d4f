/*
 * Turns the fields the New dialog filled in into one request to the store and reports the result.
 * Create copies the fields, runs the creation through m_openSsl and then either keeps the new
 * file's path or shows one message for the failure.
 */
#include "ui/ids/create_id.h"

#include <string>

#include "store/new_id.h"
#include "ui/ids/id_messages.h"
#include "ui/kit/wait_cursor.h"
#include "ui/text/string_ids.h"

namespace zyld::ids {
namespace {

constexpr unsigned kDigitalSignature = 1;
constexpr unsigned kKeyEncipherment = 2;
constexpr unsigned kNonRepudiation = 4;

WString DecimalText(int number) {
    const std::string digits = std::to_string(number);
    // The digits and the minus sign are ASCII, so widening them one by one keeps their values.
    return WString(digits.begin(), digits.end());
}

}  // namespace

unsigned KeyUsageOfChoice(int usageIndex) {
    switch (usageIndex) {
        case 0:
            return kNonRepudiation | kDigitalSignature;
        case 1:
            return kNonRepudiation | kKeyEncipherment;
        // Also taken for -1, a list without a selection.
        default:
            return kNonRepudiation | kDigitalSignature | kKeyEncipherment;
    }
}

int CCreateID::Create() {
    NewDigitalId id;
    id.storeFolder = m_storeFolder;
    id.fileBase = m_fileBase;
    id.name = m_name;
    id.orgUnit = m_orgUnit;
    id.org = m_org;
    id.email = m_email;
    id.country = m_country;
    id.password = m_password;
    // Any other index, -1 for no selection included, asks for the smaller key.
    id.strongKey = m_keyIndex == 1;
    id.usage = KeyUsageOfChoice(m_usageIndex);

    // The lambda limits the busy cursor to the creation itself: it is gone before any message
    // below waits for the user.
    const NewIdOutcome outcome = [&] {
        const kit::WaitCursor busy;
        return AddNewDigitalId(m_openSsl, id);
    }();
    switch (outcome.status) {
        case NewIdOutcome::Status::Added:
            m_createdIdPath = outcome.idPath;
            return 1;
        case NewIdOutcome::Status::NoFileName:
            ShowMessage(text::kIdsIdFileNameError, kit::MessageButtons::Ok, kit::MessageIcon::None);
            return 0;
        case NewIdOutcome::Status::NotCreated:
            break;
    }
    // Only NotCreated gets here, the one status whose failureCode is looked at. This code has a
    // message of its own that names a path instead of a number.
    if (outcome.failureCode == kPathOutOfReach) {
        // When the driver names no path of its own, the store folder is the one shown.
        ShowPathOutOfReach(m_openSsl.PathOutOfReach().value_or(m_storeFolder));
        return 0;
    }
    ShowMessage(text::kIdsCreateIdFailed, DecimalText(outcome.failureCode), kit::MessageButtons::Ok,
                kit::MessageIcon::None);
    return 0;
}

}  // namespace zyld::ids
