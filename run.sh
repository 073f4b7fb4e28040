#!/usr/bin/env bash
# Installs what is missing, builds Lumo with its data set and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
exec "${LUMO_BUILD_DIR:-build}/lumo" "$@"
