#pragma once

#include <string>

#include "zyldsign/settings_record.h"

namespace zyld::host {

// The settings record as a small text file, one "key = value" line per field (UTF-8):
//   flags = 0x02000000
//   image-size = 50
//   image-x = 36
//   image-y = 72.5
//   digital-id = /home/jane/.local/share/ZYL Technologies/DigitalID/Jane.pfx
//   contact = jane@example.com
//   location = Berlin
//   reason = I am the author of this document
//   image-file = /opt/host/Security/us/stamp01.bmp
// Numbers take decimal or 0x-hexadecimal. Missing keys leave the field empty (zero); blank lines
// and lines starting with '#' are skipped.

// Fills the record from the text; false with a message in error for a line it cannot take.
bool ParseSettings(const std::string& text, SignatureSettings& record, std::string& error);

std::string FormatSettings(const SignatureSettings& record);

}  // namespace zyld::host
