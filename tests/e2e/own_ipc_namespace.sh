#!/usr/bin/env bash
# Runs a command in an IPC namespace of its own: as root (or with CAP_SYS_ADMIN) directly; as
# any other user inside a user namespace of its own too, where the user is root, which a
# normal user may make on Linux. A plain chroot allows neither to a normal user.
set -u
if unshare --ipc true 2>/dev/null; then
    exec unshare --ipc "$@"
fi
if unshare --map-root-user --ipc true 2>/dev/null; then
    exec unshare --map-root-user --ipc "$@"
fi
echo "own_ipc_namespace: no IPC namespace can be made here: not as root, nor in a user namespace" \
     "($(unshare --map-root-user --ipc true 2>&1))" >&2
exit 1
