#pragma once

// Where the store lives and how its files are named: the store's folder, the certificate paired
// with each digital ID, which files count as IDs, and the free names new IDs are given.
#include "platform/wide_string.h"
#include "tool/workspace_names.h"

namespace zyld {

// Sets storeFolder to the user's digital ID store (application data, the maker's folder, then
// the store), making both folders when missing; no trailing separator. 1 when the path was
// computed, 0 when there is no application-data folder (storeFolder is then left unchanged).
// A folder that cannot be made is not reported here; it shows when files cannot be written.
int PrepareStoreFolder(WString& storeFolder);

// The certificate of the digital ID F/B.E (B = the file name up to its last dot): F/Certs/B.cer.
// Text work only; x.pfx and x.p12 share one certificate.
WString GetCertPath(const WString& idPath);

// A file counts as a digital ID when its name holds ".pfx" or ".p12", exactly in that case,
// anywhere: a.pfx.bak does, ID.PFX does not.
bool IsDigitalIdFile(const WString& path);

// At most this many digital ID files share one cleaned base name: B, B01 ... B99.
inline constexpr int kNamesPerBase = 100;

// The name the sequence gives a base at a number: the base itself for 0, else the base followed by
// the number in two digits (B01 ... B99).
WString IdFileNameCandidate(const WString& base, int number);

// Finds the first free file name folder/B.ext in the sequence B, B01 ... B99, where B is the
// base without the characters a file name cannot hold, without spaces and without one leading
// dot. On success sets path to it, replaces base by the name used and returns true. False for a
// base that cleans to nothing (path untouched) and when all names are taken.
bool MakeUniqueIdFileName(WString& path, WString& base, const WString& folder,
                          const WString& extension);

}  // namespace zyld
