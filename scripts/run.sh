#!/usr/bin/env bash
# Builds the application and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QD_BUILD_DIR:-$here/build}"
"$here/scripts/build.sh"
exec "$build/runner/quillondesk" "$@"
