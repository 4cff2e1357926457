#!/usr/bin/env bash
# Builds the application and the local stand-in backend, starts the stand-in on 127.0.0.1 and then
# the application pointed at it. The stand-in stops when the application ends.
#
#   scripts/standin.sh [stand-in options]   e.g. --auto-approve, --sms-code 135790, --data FILE
#   scripts/standin.sh --real-backend       only the application, with the deployment settings as
#                                           they are (QD_* variables or deployment.ini)
#
# QD_STANDIN_PORT (18881) and QD_STANDIN_SOCKET_PORT (18882) choose the ports.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QD_BUILD_DIR:-$here/build}"

real_backend=0
standin_args=()
for arg in "$@"; do
    case "$arg" in
        --real-backend) real_backend=1 ;;
        *) standin_args+=("$arg") ;;
    esac
done

"$here/scripts/build.sh"

if [[ $real_backend == 1 ]]; then
    exec "$build/runner/quillondesk"
fi

port="${QD_STANDIN_PORT:-18881}"
socket_port="${QD_STANDIN_SOCKET_PORT:-18882}"
"$build/tools/quillondesk-standin" --port "$port" --socket-port "$socket_port" "${standin_args[@]}" &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; wait "$standin" 2>/dev/null || true' EXIT

ready=0
for _ in $(seq 300); do
    if ! kill -0 "$standin" 2>/dev/null; then
        break
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        ready=1
        break
    fi
    sleep 0.1
done
if [[ $ready != 1 ]]; then
    echo "standin.sh: the stand-in backend did not start (see its message above)" >&2
    exit 1
fi

# Both the internal and the external network lead to the stand-in, so the login screen's network
# choice does not matter.
eval "$("$build/tools/quillondesk-standin" --print-env --port "$port" --socket-port "$socket_port")"

"$build/runner/quillondesk"
