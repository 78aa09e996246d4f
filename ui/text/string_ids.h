#pragma once

#include <cstdint>

namespace zyld::text {

// Ids of the module's string table.
inline constexpr std::uint32_t kIdsAppTitle = 57344;
inline constexpr std::uint32_t kIdsCaptionSuffix = 57345;
inline constexpr std::uint32_t kIdsIdFileNameError = 57346;
inline constexpr std::uint32_t kIdsCreateIdFailed = 57347;
inline constexpr std::uint32_t kIdsInvalidName = 57348;
inline constexpr std::uint32_t kIdsPasswordMismatch = 57349;
inline constexpr std::uint32_t kIdsBadFolders = 57350;
inline constexpr std::uint32_t kIdsWrongPassword = 57351;
inline constexpr std::uint32_t kIdsNoFileSelected = 57352;
inline constexpr std::uint32_t kIdsConfirmRemove = 57353;
inline constexpr std::uint32_t kIdsConfirmOverwrite = 57354;
inline constexpr std::uint32_t kIdsImportFailed = 57355;
inline constexpr std::uint32_t kIdsCreateNewId = 57356;
inline constexpr std::uint32_t kIdsExportCertificateTitle = 57358;
inline constexpr std::uint32_t kIdsDefaultReason = 57359;
inline constexpr std::uint32_t kIdsDefaultCountryIndex = 57360;
inline constexpr std::uint32_t kIdsColumnName = 57361;
inline constexpr std::uint32_t kIdsColumnIssuer = 57362;
inline constexpr std::uint32_t kIdsColumnExpires = 57363;
inline constexpr std::uint32_t kIdsImageFilter = 57365;
inline constexpr std::uint32_t kIdsIdFileFilter = 57366;
inline constexpr std::uint32_t kIdsCertificateFilter = 57367;
// Relative to the tool folder, with a backslash between folder and file name as the resources
// give it: the code that joins it to the tool folder turns that into the platform's separator.
inline constexpr std::uint32_t kIdsDefaultStamp = 57368;
inline constexpr std::uint32_t kIdsCopyFailed = 57369;
inline constexpr std::uint32_t kIdsImportedUnderNewName = 57370;
inline constexpr std::uint32_t kIdsCannotOpenCertificate = 57371;
inline constexpr std::uint32_t kIdsPasswordUnusable = 57372;
inline constexpr std::uint32_t kIdsPathOutOfReach = 57373;
inline constexpr std::uint32_t kIdsToolFailed = 57374;
// How the user's language writes a date: d or dd the day, M or MM the month, yyyy the year.
inline constexpr std::uint32_t kIdsShortDate = 57375;
// A date that has passed, in the Expires column; %s is the date.
inline constexpr std::uint32_t kIdsExpiredDate = 57376;
// Why the preview shows no image: the file is missing, too large (%d megabytes at most), or no
// bitmap it can draw.
inline constexpr std::uint32_t kIdsImageMissing = 57377;
inline constexpr std::uint32_t kIdsImageTooLarge = 57378;
inline constexpr std::uint32_t kIdsImageNotBitmap = 57379;
// Import of a file that is no digital ID; %s is its name.
inline constexpr std::uint32_t kIdsNotADigitalId = 57380;
// The password prompt's line that names what the password is for: a digital ID, or a file.
inline constexpr std::uint32_t kIdsPasswordForId = 57381;
inline constexpr std::uint32_t kIdsPasswordForFile = 57382;
// The two digital IDs an import would put in each other's place, after the question 57354.
inline constexpr std::uint32_t kIdsReplacedId = 57383;
inline constexpr std::uint32_t kIdsReplacingId = 57384;
// What a screen reader reads as the placement preview's value: the image's distance from the
// page's left and top edges in points, and its size in percent, filled in in that order.
inline constexpr std::uint32_t kIdsPreviewValue = 57385;

// The ranges that marked lists are filled from (Russian only).
inline constexpr std::uint32_t kIdsFirstCountry = 141;
inline constexpr std::uint32_t kIdsLastCountry = 387;
inline constexpr std::uint32_t kIdsFirstReason = 521;
inline constexpr std::uint32_t kIdsLastReason = 524;
inline constexpr std::uint32_t kIdsFirstUsage = 531;
inline constexpr std::uint32_t kIdsLastUsage = 533;

}  // namespace zyld::text
