#pragma once

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "tool/open_ssl.h"

namespace zyld::ids {

// The New dialog's request for a new self-signed digital ID, and its creation in the store.
// The dialog fills the fields just before each Create.
class CCreateID {
public:
    // Throws ToolError when the tool's workspace cannot be prepared.
    CCreateID() = default;
    CCreateID(const CCreateID&) = delete;
    CCreateID& operator=(const CCreateID&) = delete;
    virtual ~CCreateID() = default;

    // Adds ID file and certificate to the store under a free name made from m_fileBase: 1 when
    // both were made, else 0 after telling the user why. m_fileBase is left as it was, so each
    // run picks its name anew.
    int Create();

    WString m_storeFolder;  // no trailing separator
    WString m_fileBase;
    WString m_name;
    WString m_orgUnit;
    WString m_org;
    WString m_email;
    WString m_country;  // the whole text of the chosen country item
    platform::SecretText m_password;
    int m_keyIndex = 0;       // 0 "1024-bit RSA", 1 "2048-bit RSA"
    int m_usageIndex = 0;     // 0 signatures, 1 data encryption, 2 both
    WString m_createdIdPath;  // the ID file the last successful Create added; else empty
    COpenSsl m_openSsl;
};

// Key-usage bits for a usage choice of the New dialog, as its label says: position 0 "Digital
// Signatures" gives 5 (non-repudiation and digital signature), 1 "Data Encryption" gives 6
// (non-repudiation and key encipherment), any other position, 2 "Digital Signatures and Data
// Encryption" included, gives all three (7).
unsigned KeyUsageOfChoice(int usageIndex);

}  // namespace zyld::ids
