#pragma once

// The store's operations on the files of a digital ID: whether a file or folder is there,
// copying one into place whole, exporting an ID or its certificate, and removing an ID with its
// certificate.
#include "platform/files.h"
#include "platform/wide_string.h"
#include "tool/open_ssl.h"

namespace zyld {

// True when a file (not a folder) of that name exists.
bool FileExists(const WString& path);

// True when the folder exists; an empty path is no folder.
bool FolderExists(const WString& path);

// Replaces the destination with a complete copy of a digital ID or certificate file, in one
// step. False, with whatever stood at the destination as it was, when the source is no regular
// file of such a file's size, the destination is the source itself, or the copy cannot be made.
bool CopyIntoPlace(const WString& from, const WString& destination, platform::FileAccess access);

// Writes a copy of a certificate of the store to the destination in DER form: converted when
// the file holds a PEM certificate, else copied byte for byte. False, with whatever stood at the
// destination as it was, when nothing could be written.
bool ExportCertificate(COpenSsl& openSsl, const WString& certPath, const WString& destination);

// Copies a digital ID file byte for byte to the destination, readable by the user alone; false,
// with whatever stood there as it was, when the copy cannot be made.
bool ExportDigitalId(const WString& idPath, const WString& destination);

// Removes a digital ID file and then its certificate. True when the ID file was removed; the
// certificate's removal is not reported (it may never have been made).
bool RemoveDigitalId(const WString& idPath);

}  // namespace zyld
