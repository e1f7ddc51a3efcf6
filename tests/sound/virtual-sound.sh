#!/bin/sh
# A virtual sound card for the tests that record and play, as the test fixture's set-up and
# clean-up:   virtual-sound.sh start DIR   |   virtual-sound.sh stop DIR
#
# "start" runs a private PulseAudio server whose only socket is DIR/native: a null sink
# "vsink" (what is played goes nowhere) and a source "vmic" that hears the sink, so a test
# records what it plays. Nothing else can find this server by chance: it has no socket in the
# usual places, and only tests given PULSE_SERVER=unix:DIR/native talk to it.
# When no server can be started, DIR/unavailable says why and the tests skip; "start" itself
# never fails, so the reason reaches the tests' output.
# "stop" ends the server started here (and only it), so no daemon outlives the test run.
set -u
action=${1:?start or stop}
dir=${2:?state folder}
pidfile=$dir/pulseaudio.pid
socket=$dir/native

ours() { # the pid in the pid file is still our server (not a reused number)
    [ -f "$pidfile" ] || return 1
    pid=$(cat "$pidfile")
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null &&
        tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "socket=$socket"
}

stop_server() {
    if ours; then
        kill "$pid" 2>/dev/null
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
        kill -9 "$pid" 2>/dev/null
    fi
    rm -f "$pidfile" "$socket"
}

unavailable() {
    echo "$1" >"$dir/unavailable"
    echo "virtual sound card: $1"
    stop_server
    exit 0
}

case $action in
stop)
    stop_server
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac

mkdir -p "$dir" && chmod 700 "$dir" || exit 0
stop_server # one left over from a run that was killed
rm -f "$dir/unavailable" "$dir/pulseaudio.log"
command -v pulseaudio >/dev/null 2>&1 || unavailable "pulseaudio is not installed"
command -v pactl >/dev/null 2>&1 || unavailable "pactl (pulseaudio-utils) is not installed"

# Its own session and no inherited output, so the test runner does not wait on it.
XDG_RUNTIME_DIR=$dir HOME=$dir setsid pulseaudio --daemonize=no --exit-idle-time=-1 \
    --disable-shm=yes --use-pid-file=no -n \
    --load="module-null-sink sink_name=vsink" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    </dev/null >"$dir/pulseaudio.log" 2>&1 &
echo $! >"$pidfile"

export PULSE_SERVER=unix:$socket
i=0
until pactl info >/dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! ours; then
        unavailable "the PulseAudio server did not start: $(tail -n 3 "$dir/pulseaudio.log" | tr '\n' ' ')"
    fi
    sleep 0.1
done
pactl load-module module-remap-source master=vsink.monitor source_name=vmic >/dev/null ||
    unavailable "the recording source could not be made"
pactl set-default-sink vsink && pactl set-default-source vmic ||
    unavailable "the virtual devices could not be made the default ones"
echo "virtual sound card ready at $socket"
exit 0
