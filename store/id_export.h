#pragma once

#include "platform/wide_string.h"
#include "tool/open_ssl.h"

namespace zyld {

// Writes a copy of a certificate of the store to the destination in DER form: converted when
// the file holds a PEM certificate, else copied byte for byte. False, with whatever stood at the
// destination as it was, when nothing could be written.
bool ExportCertificate(COpenSsl& openSsl, const WString& certPath, const WString& destination);

// Copies a digital ID file byte for byte to the destination, readable by the user alone; false,
// with whatever stood there as it was, when the copy cannot be made.
bool ExportDigitalId(const WString& idPath, const WString& destination);

}  // namespace zyld
