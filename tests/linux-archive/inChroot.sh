#!/bin/sh
# The end-to-end tests' wrapper (MILFEDA_PROGRAM_WRAPPER) for a program inside a chroot that
# runTests.sh has mounted: runs it there, as root, in the caller's working folder (under /tmp,
# which the chroot shares), so the tests' pictures and X server are where they expect.
#
#   inChroot.sh ROOT PROGRAM ARGS...   PROGRAM as the host sees it, under ROOT or shared
root=$1
program=$2
shift 2
case $program in
    "$root"/*) program=${program#"$root"} ;;
esac
exec chroot "$root" /bin/sh -c 'cd "$0" && exec "$@"' "$PWD" "$program" "$@"
