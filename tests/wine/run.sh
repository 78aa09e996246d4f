#!/usr/bin/env bash
# Runs one Windows program under Wine in a fresh prefix of its own (see prefix.sh).
#
# Usage: run.sh TEMPLATE PROGRAM [ARGUMENTS...]   (the exit code is the program's)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prefix.sh"
trap zyld_wine_cleanup EXIT
zyld_wine_prefix "$1"
shift
"$zyld_wine" "$@"
