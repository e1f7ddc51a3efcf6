#!/bin/bash
# Kills a diary writer (kill -9) at random moments of adds, sorts, deletes, compactions and
# password changes, and after each kill checks that the diary lost nothing.
#   kill-soak.sh <quilla_soak> <seconds> [<quillactl> | encrypted]
# With quillactl given, it also runs "quillactl check" on each killed diary before Quilla's
# engine opens it: it must never call a diary with a cut-short change sound.
# With "encrypted", the diary is encrypted, and its key file's password changes too.
# Prints "trials N damaged M" and how many kills left a switch (or a block write) open; exits 1
# when any diary was damaged.
set -u
soak=$1
seconds=$2
ctl=${3:-}
write=write
verify=verify
if [ "$ctl" = encrypted ]; then
    ctl=
    write=write-encrypted
    verify=verify-encrypted
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quilla-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
index="$work/diary/Soak.qli"
mkdir -p "$work/diary"

trials=0
damaged=0
midswitch=0
midwrite=0
false_sound=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
    "$soak" "$write" "$index" 2>/dev/null &
    writer=$!
    sleep "0.$(printf '%03d' $((RANDOM % 400)))"
    kill -9 "$writer" 2>/dev/null
    wait "$writer" 2>/dev/null
    trials=$((trials + 1))
    if [ -e "$work/diary/Soak/Soak.qld.journal" ]; then
        midswitch=$((midswitch + 1))
    fi
    if [ -n "$ctl" ] && [ -e "$work/diary/Soak/Soak.qld.journal" ]; then
        if "$ctl" check "$index" >/dev/null 2>&1; then
            false_sound=$((false_sound + 1))
            echo "quillactl check found no problem in a diary with a cut-short change (trial $trials)" >&2
        fi
    fi
    if compgen -G "$work/diary/*.wal" >/dev/null || compgen -G "$work/diary/Soak/*.wal" >/dev/null; then
        midwrite=$((midwrite + 1))
    fi
    if ! "$soak" "$verify" "$index"; then
        damaged=$((damaged + 1))
        echo "damaged diary after trial $trials" >&2
        rm -rf "$work/diary"
        mkdir -p "$work/diary"
    fi
done
echo "trials $trials damaged $damaged (killed with a text and index switch open: $midswitch;" \
    "with a block write journalled: $midwrite)"
[ "$damaged" -eq 0 ] && [ "$false_sound" -eq 0 ]
