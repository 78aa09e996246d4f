#pragma once

#include "platform/secret.h"
#include "platform/wide_string.h"
#include "tool/open_ssl.h"

namespace zyld {

// What a new self-signed digital ID is made of.
struct NewDigitalId {
    WString storeFolder;  // the folder that receives the ID file; no trailing separator
    WString fileBase;     // the name the ID's file name is made from
    WString name;         // common name of the subject
    WString orgUnit;
    WString org;
    WString email;
    WString country;  // the tool takes its first two characters
    platform::SecretText password;
    bool strongKey = false;  // a 2048-bit key instead of a 1024-bit one
    unsigned usage = 0;      // key-usage bits, as COpenSsl::CreateSelfSignedID takes them
    CertificateTerms terms;  // a key size and validity of the caller's own choice
};

// Failure code of a new digital ID whose certificate could not be extracted.
inline constexpr int kCertificateNotExtracted = 2000;

struct NewIdOutcome {
    enum class Status { Added, NoFileName, NotCreated };
    Status status = Status::NotCreated;
    // NotCreated: CreateSelfSignedID's failure code, or kCertificateNotExtracted.
    int failureCode = 0;
    // Added: the new ID file and its certificate.
    WString idPath;
    WString certPath;
};

// Adds a new self-signed digital ID to the store: B.pfx under the first free name of the
// cleaned base (B, B01 ... B99) and its certificate Certs/B.cer, the certificate folder made
// when missing. The ID never replaces one that another call placed meanwhile: it takes the next
// free name then. NoFileName when the base cleans to nothing or every name is taken; on any
// failure, and after a kill once the next call has begun, no ID file of this run is left in the
// store.
NewIdOutcome AddNewDigitalId(COpenSsl& openSsl, const NewDigitalId& id);

}  // namespace zyld
