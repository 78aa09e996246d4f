#pragma once

// The digital ID store: where it lives, how its files are named and paired, what it lists, and
// how digital IDs are added, imported, exported and removed.
#include "store/file_exists.h"
#include "store/id_export.h"
#include "store/id_file_name.h"
#include "store/id_import.h"
#include "store/id_listing.h"
#include "store/id_pairing.h"
#include "store/id_removal.h"
#include "store/new_id.h"
#include "store/store_folder.h"
