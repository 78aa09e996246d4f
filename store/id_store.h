#pragma once

// The digital ID store: where it lives, how its files are named and paired, what it lists, and
// how digital IDs are added, imported, exported and removed.
#include "store/id_files.h"
#include "store/id_import.h"
#include "store/id_listing.h"
#include "store/new_id.h"
#include "store/store_paths.h"
