#!/usr/bin/env bash
# Installs what the benchmarks need, builds them (the build preset bench, in build/) and runs
# them under a private X server: the start-up counted in instructions under callgrind against
# a minimal window with the same controls, which gates; then the wall-clock ones: start-up time
# and memory against that window, the Send Push latency against the same curl command started
# directly (and from a minimal window), a burst of presses, the CPU shares of the window and of
# curl's stand-in on one core, and a huge paste against a plain clipboard fetch. Each prints its
# figures after the machine's facts. See bench/README.md.
#
#   scripts/bench.sh [RUNS]       RUNS: samples a wall-clock figure, 15 when not given; any
#                                 benchmark that fails its checks or the instruction target
#                                 ends the script with status 1
#   scripts/bench.sh --ci [RUNS]  CI: only the instruction count gates; the wall-clock
#                                 benchmarks (3 samples unless given) print their figures,
#                                 whatever they are
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh

scripts/install-deps.sh --bench

ci=0
if [ "${1:-}" = --ci ]; then
    ci=1
    shift
fi
runs=${1:-$((ci ? 3 : 15))}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --preset test >/dev/null # with the tests: the capture server
cmake --build --preset bench
bin=$PWD/build

work=$(mktemp -d "${TMPDIR:-/tmp}/tellwisp-bench.XXXXXX")
# The program learns its folder from the kernel, with every link resolved.
work=$(cd "$work" && pwd -P)
capture_pid=''
cleanup() {
    local pid
    for pid in $capture_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Waits up to 20 s for a file to hold a whole line.
wait_for_line() {
    local i
    for ((i = 0; i < 200; i++)); do
        [[ -s $1 && $(tail -c1 "$1") == '' ]] && return 0
        sleep 0.1
    done
    echo "bench: nothing in $1" >&2
    return 1
}

xvfb_start "$work"

# Every program runs from the same folder, with the credentials file beside it.
app_id=tw-bench-app
secret=tw-bench-secret
mkdir -p "$work/app" "$work/home" "$work/runtime" "$work/curlhome" "$work/requests"
chmod 700 "$work/runtime"
for program in TellwispSender bench/tellwisp-bench-minimal-window bench/tellwisp-bench-minimal-send; do
    cp "$bin/$program" "$work/app/"
done
printf '[Tellwisp Keys]\r\nAppID=%s\r\nSecret=%s\r\n' "$app_id" "$secret" \
    >"$work/app/TellwispSender.ini"

# The test certificate for the service's host (tests/support/README.md).
cert=$PWD/tests/support/capture-server.crt
key=$PWD/tests/support/capture-server.key
# The server stands in for one far away: at the lowest priority, so that its TLS work on this
# machine takes a core only when nothing of the program, curl or the X server wants it.
nice -n 19 "$bin/tests/tellwisp-capture-server" --cert "$cert" --key "$key" \
    --out "$work/requests" >"$work/port" 2>"$work/capture.log" &
capture_pid=$!
wait_for_line "$work/port"
printf 'connect-to = "api.tellwisp.com:443:127.0.0.1:%s"\ncacert = "%s"\n' \
    "$(head -n1 "$work/port")" "$cert" >"$work/curlhome/.curlrc"

unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI \
    QT_STYLE_OVERRIDE SESSION_MANAGER
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" CURL_HOME="$work/curlhome" \
    QT_QPA_PLATFORM=xcb

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)," \
    "$(free -g | awk '/^Mem:/ {print $2}') GiB; Debian $(cat /etc/debian_version)," \
    "Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null | cut -d+ -f1)," \
    "$(curl --version | head -n1 | cut -d' ' -f1-2); load $(cut -d' ' -f1-3 /proc/loadavg)"
# The kernel shares the CPU between task groups before it looks at nice values.
case $(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null) in
1) autogroups=on ;;
0) autogroups=off ;;
*) autogroups='not in this kernel' ;;
esac
echo "Scheduler: kernel $(uname -r), automatic task groups $autogroups," \
    "CPU cgroup $(sed -n 's/^0:://p' /proc/self/cgroup)"
echo

# The gate: a count of instructions repeats on a shared machine, where times do not.
mkdir -p "$work/callgrind"
"$bin/bench/tellwisp-bench-startup" --callgrind "$work/callgrind" --runs 3 \
    "$work/app/TellwispSender" "$work/app/tellwisp-bench-minimal-window"
echo

# The wall-clock figures. In CI they are printed and do not gate: a shared machine's load moves
# them further than their targets.
wall_clock() {
    local status=0
    "$@" || status=$?
    if [ "$status" -ne 0 ] && [ "$ci" -eq 1 ]; then
        echo "bench: ${1##*/} ended with status $status (wall-clock: not a gate)"
        status=0
    fi
    return "$status"
}
# One start differs from the next by a few milliseconds: ten times the samples keep the medians
# within about 1 %.
wall_clock "$bin/bench/tellwisp-bench-startup" --runs "$((runs * 10))" \
    "$work/app/TellwispSender" "$work/app/tellwisp-bench-minimal-window"
echo
# The credentials file far over its bound, 100 MB and 4 GB (sparse), with the keys at its end,
# against a normal one: each program takes its file as unset and asks about it.
keys=$(printf '\r\n[Tellwisp Keys]\r\nAppID=%s\r\nSecret=%s\r\n' "$app_id" "$secret")
for name in ini-normal ini-100mb ini-4gb; do
    mkdir -p "$work/$name"
    cp "$bin/TellwispSender" "$work/$name/"
done
printf '[Tellwisp Keys]\r\nAppID=0\r\nSecret=0\r\n' >"$work/ini-normal/TellwispSender.ini"
{ printf ';'; head -c 100000000 /dev/zero | tr '\0' ' '; printf '%s' "$keys"; } \
    >"$work/ini-100mb/TellwispSender.ini"
truncate -s 4G "$work/ini-4gb/TellwispSender.ini"
printf '%s' "$keys" >>"$work/ini-4gb/TellwispSender.ini"
wall_clock "$bin/bench/tellwisp-bench-startup" --runs "$((runs * 4))" --any-window --differences \
    --target-ms 100 --target-mib 5 "$work/ini-normal/TellwispSender" \
    "$work/ini-100mb/TellwispSender" "$work/ini-4gb/TellwispSender"
# The largest file still read, 1 MiB with the keys at its end, against a normal one: both show
# the window.
for name in ini-set-up ini-1mib; do
    mkdir -p "$work/$name"
    cp "$bin/TellwispSender" "$work/$name/"
done
cp "$work/app/TellwispSender.ini" "$work/ini-set-up/"
{ printf ';'; head -c $((1048576 - 1 - ${#keys})) /dev/zero | tr '\0' ' '; printf '%s' "$keys"; } \
    >"$work/ini-1mib/TellwispSender.ini"
wall_clock "$bin/bench/tellwisp-bench-startup" --runs "$((runs * 4))" --differences --target-ms 100 \
    --target-mib 5 "$work/ini-set-up/TellwispSender" "$work/ini-1mib/TellwispSender"
rm -rf "$work/ini-normal" "$work/ini-100mb" "$work/ini-4gb" "$work/ini-set-up" "$work/ini-1mib"
echo
wall_clock "$bin/bench/tellwisp-bench-send" --runs "$runs" --program "$work/app/TellwispSender" \
    --floor "$work/app/tellwisp-bench-minimal-send" --direct-curl "$bin/bench/tellwisp-bench-direct-curl" \
    --handler-bench "$bin/bench/tellwisp-bench-send-handler" --requests "$work/requests" \
    --app-id "$app_id" --secret "$secret" --message 'Benchmark notification' \
    --server-pid "$capture_pid"
echo
wall_clock "$bin/bench/tellwisp-bench-cpu-share"
echo
wall_clock "$bin/bench/tellwisp-bench-paste" --floor "$bin/bench/tellwisp-bench-minimal-paste" --runs "$runs"
