#pragma once

// The digital ID store: where it lives, how its files are named and paired, and what it lists.
#include "store/file_exists.h"
#include "store/id_file_name.h"
#include "store/id_listing.h"
#include "store/id_pairing.h"
#include "store/store_folder.h"
