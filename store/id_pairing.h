#pragma once

#include "platform/wide_string.h"
#include "tool/workspace_names.h"

namespace zyld {

// The certificate of the digital ID F/B.E (B = the file name up to its last dot): F/Certs/B.cer.
// Text work only; x.pfx and x.p12 share one certificate.
WString GetCertPath(const WString& idPath);

// A file counts as a digital ID when its name holds ".pfx" or ".p12", exactly in that case,
// anywhere: a.pfx.bak does, ID.PFX does not.
bool IsDigitalIdFile(const WString& path);

}  // namespace zyld
